#include "host_gui.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "engine_driver.h"
#include "host/host_records.h"
#include "host_main_window.h"
#include "ui/application_window.h"

namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

// The host's own boxes belong to the main window while it lives.
class ApplicationWindowScope {
public:
    explicit ApplicationWindowScope(QWidget* window) { ui::SetApplicationWindow(window); }
    ~ApplicationWindowScope() { ui::SetApplicationWindow(nullptr); }
};

}  // namespace

int RunMainWindow(int& argc, char** argv, HostRecords& host, const VeltoLibrary& library, const RunOptions& run,
                  const std::string& pictureFile) {
    const int interval = IntervalSeconds(run);
    const int seconds = RunSeconds(run);
    if (!pictureFile.empty() && !HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!HasDisplay()) {
        std::fputs("velto-host: gui needs a display (DISPLAY or WAYLAND_DISPLAY), or --picture <file>\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    EngineDriver engine(library, host.Context(), interval);
    HostMainWindow window(host, library, engine);
    ApplicationWindowScope scope(&window);
    window.show();
    if (pictureFile.empty()) return app.exec();

    const bool runEngine = seconds >= 0 && engine.Usable();
    if (runEngine) {
        window.StartEngine();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        app.exec();
    }
    QApplication::processEvents();
    window.Refresh();
    const EngineCounts shown = engine.Read();
    if (!window.grab().save(QString::fromStdString(pictureFile), "PNG")) {
        std::fprintf(stderr, "velto-host: cannot write %s\n", pictureFile.c_str());
        return 1;
    }
    std::printf("picture written: %s\n", pictureFile.c_str());
    if (runEngine) PrintCounts(shown);
    return 0;
}
