#include "host_gui.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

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

int RunMainWindow(int& argc, char** argv, HostRecords& host, const VeltoLibrary& library,
                  const std::string& pictureFile) {
    if (!pictureFile.empty() && !HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!HasDisplay()) {
        std::fputs("velto-host: gui needs a display (DISPLAY or WAYLAND_DISPLAY), or --picture <file>\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    HostMainWindow window(host, library);
    ApplicationWindowScope scope(&window);
    window.show();
    if (pictureFile.empty()) return app.exec();

    QApplication::processEvents();
    window.Refresh();
    if (!window.grab().save(QString::fromStdString(pictureFile), "PNG")) {
        std::fprintf(stderr, "velto-host: cannot write %s\n", pictureFile.c_str());
        return 1;
    }
    std::printf("picture written: %s\n", pictureFile.c_str());
    return 0;
}
