#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <regex>

#include "db/engines.h"
#include "engine_driver.h"
#include "host_main_window.h"
#include "schema/platform_schema.h"
#include "support/host_program.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "support/ui_driver.h"
#include "ui/host_folder.h"
#include "velto_library.h"

namespace {

const char* const kCounters[] = {"GetVeltoCount", "GetDsWxCount", "GetRecordCount",
                                 "VeltoCreateThreadIsRun"};
const char* const kWindows[] = {"ShowVeltoTaskFrm", "ShowSynonymFrm", "ShowDsLogSearchFrm"};

void Queue(testsupport::TestHost& host, int32_t colour, const std::string& text) {
    TLockedLogList* list = host.Context()->ServiceLog->List;
    std::lock_guard lock(list->Lock);
    list->Items.push_back(std::make_unique<TLogContent>(TLogContent{colour, text}));
}

class HostMainWindowTest : public ::testing::Test {
protected:
    QString Counter(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }

    // The window over the library, driving its engine every second.
    void Open(const std::string& libraryPath) {
        library = std::make_unique<VeltoLibrary>(libraryPath);
        engine = std::make_unique<EngineDriver>(*library, host.Context(), 1);
        window = std::make_unique<HostMainWindow>(host, *library, *engine);
    }

    testsupport::TempDir dir;
    testsupport::TestHost host{"Provider=SQLite;Data Source=" + (dir / "platform.db").string()};
    std::unique_ptr<VeltoLibrary> library;
    std::unique_ptr<EngineDriver> engine;
    std::unique_ptr<HostMainWindow> window;
};

// ---- a library that lacks some exports ----------------------------------------------------

class OverPartialLibrary : public HostMainWindowTest {
protected:
    void SetUp() override { Open(PARTIAL_EXPORTS_FIXTURE); }
};

TEST_F(OverPartialLibrary, ShowsADashForEveryCounterTheLibraryLacks) {
    EXPECT_EQ(Counter("GetVeltoCount"), "42");
    EXPECT_EQ(Counter("GetDsWxCount"), "-");
    EXPECT_EQ(Counter("GetRecordCount"), "-");
    EXPECT_EQ(Counter("VeltoCreateThreadIsRun"), "是");
}

TEST_F(OverPartialLibrary, EnablesOnlyTheWindowsTheLibraryExports) {
    EXPECT_FALSE(Button("ShowVeltoTaskFrm")->isEnabled());
    EXPECT_TRUE(Button("ShowSynonymFrm")->isEnabled());
    EXPECT_FALSE(Button("ShowDsLogSearchFrm")->isEnabled());
    // Without the engine's exports there is nothing to start or stop.
    EXPECT_FALSE(Button("StartVeltoCreateThread")->isEnabled());
    EXPECT_FALSE(Button("StopVeltoCreateThread")->isEnabled());
}

// The export gets the main window as the application handle and the host's context, and
// the line it logged shows without waiting for the timer.
TEST_F(OverPartialLibrary, OpensAWindowOverItselfWithTheHostContext) {
    Button("ShowSynonymFrm")->click();
    using CallsFn = int (*)(void**, THostContext**);
    void* handle = nullptr;
    THostContext* context = nullptr;
    ASSERT_EQ(library->Resolve<CallsFn>("FixtureWindowCalls")(&handle, &context), 1);
    EXPECT_EQ(handle, static_cast<void*>(window.get()));
    EXPECT_EQ(context, host.Context());

    auto* log = window->findChild<QListWidget*>("logList");
    ASSERT_EQ(log->count(), 1);
    EXPECT_EQ(log->item(0)->text(), "[2012-06-28 09:30:00] 读取同义词配置出错：ORA-00942");
    EXPECT_EQ(log->item(0)->foreground().color(), QColor(255, 0, 0));
}

TEST_F(OverPartialLibrary, ListsTheLogLinesInTheirColours) {
    Queue(host, 32768, "[2012-06-28 09:30:00] [直销任务]线程启动");
    Queue(host, 255, "[2012-06-28 09:30:04] PKG_SMS_DS包版本检查不匹配!\r需要的PKG_SMS_DS包版本为:20111229\r");
    Queue(host, 0xFF0000, "[2012-06-28 09:30:05] blue");
    window->Refresh();
    auto* log = window->findChild<QListWidget*>("logList");
    ASSERT_EQ(log->count(), 3);
    EXPECT_EQ(log->item(0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(log->item(1)->text(),
              "[2012-06-28 09:30:04] PKG_SMS_DS包版本检查不匹配!\n需要的PKG_SMS_DS包版本为:20111229");
    EXPECT_EQ(log->item(1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(log->item(2)->foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(host.DrainLog().empty());

    // Lines are taken once: a second refresh adds nothing.
    window->Refresh();
    EXPECT_EQ(log->count(), 3);
}

TEST_F(OverPartialLibrary, KeepsOnlyTheNewestLines) {
    for (int i = 0; i < HostMainWindow::kMaxLogLines + 3; ++i) Queue(host, 32768, std::to_string(i));
    window->Refresh();
    auto* log = window->findChild<QListWidget*>("logList");
    ASSERT_EQ(log->count(), HostMainWindow::kMaxLogLines);
    EXPECT_EQ(log->item(0)->text(), "3");
}

// ---- the library as built ---------------------------------------------------------------

class OverBuiltLibrary : public HostMainWindowTest {
protected:
    void SetUp() override {
        path = std::getenv("VELTO_LIBRARY");
        Open(path);
    }
    // Asked of the dynamic linker directly, apart from the window's own lookup.
    bool Exports(const char* name) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        const bool found = handle && dlsym(handle, name);
        if (handle) dlclose(handle);
        return found;
    }
    std::string path;
};

TEST_F(OverBuiltLibrary, FollowsWhatTheLibraryExportsNow) {
    for (const char* name : kCounters) {
        const bool isState = std::string(name) == "VeltoCreateThreadIsRun";
        // No thread has been started: zero counts, not running.
        EXPECT_EQ(Counter(name), Exports(name) ? (isState ? "否" : "0") : "-") << name;
    }
    for (const char* name : kWindows) EXPECT_EQ(Button(name)->isEnabled(), Exports(name)) << name;
    EXPECT_TRUE(Button("StartVeltoCreateThread")->isEnabled());
    EXPECT_FALSE(Button("StopVeltoCreateThread")->isEnabled());
}

TEST_F(OverBuiltLibrary, SavesAPictureOfTheMainWindow) {
    Queue(host, 32768, "[2012-06-28 09:30:00] [直销任务]线程启动");
    Queue(host, 255, "[2012-06-28 09:30:04] [直销任务]生成短信出错：ORA-00942: 表或视图不存在");
    window->show();
    window->Refresh();
    const std::filesystem::path file = testsupport::SavePicture(window.get(), "host_main_window");
    const QImage picture(QString::fromStdString(file.string()));
    EXPECT_EQ(picture.size(), window->size()) << file;
}

// ---- driving the engine of the demo ------------------------------------------------------

// The window of a host whose folder holds the demo on each engine: the platform database
// of create-demo and the direct-sales database that create-ds-demo maps to it.
class OnTheDemo : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        for (const char* command : {"create-demo", "create-ds-demo"}) {
            const testsupport::ProgramRun run = testsupport::RunProgram(
                VELTO_HOST_PROGRAM, {"--host-dir", folder.str(), "--db", ConnectionString(), command});
            ASSERT_EQ(run.status, 0) << run.output;
        }
        ui::SetHostFolder(folder.str());
        schema::RegisterPackages();
        host = std::make_unique<testsupport::TestHost>(ConnectionString());
        host->Connection().Open();
        library = std::make_unique<VeltoLibrary>(std::getenv("VELTO_LIBRARY"));
        engine = std::make_unique<EngineDriver>(*library, host->Context(), 1);
        window = std::make_unique<HostMainWindow>(*host, *library, *engine);
        window->show();
    }
    void TearDown() override {
        window.reset();
        engine.reset();
        library.reset();
        host.reset();
        ui::SetHostFolder("");
    }

    QString Counter(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    bool CountersAboveZero() {
        for (const char* name : {"GetVeltoCount", "GetDsWxCount", "GetRecordCount"})
            if (Counter(name).toInt() <= 0) return false;
        return true;
    }
    // Lines of the log pane with that text after their stamp.
    int LogLines(const std::string& text) {
        auto* log = window->findChild<QListWidget*>("logList");
        int found = 0;
        for (int i = 0; i < log->count(); ++i)
            found += testsupport::WithoutStamp(log->item(i)->text().toStdString()) == text;
        return found;
    }

    static constexpr int kPatienceMs = 30000;
    static constexpr char kStarted[] = "[直销任务]处理线程开始运行...";
    static constexpr char kEnded[] = "[直销任务]处理线程退出";

    testsupport::TempDir folder;
    std::unique_ptr<testsupport::TestHost> host;
    std::unique_ptr<VeltoLibrary> library;
    std::unique_ptr<EngineDriver> engine;
    std::unique_ptr<HostMainWindow> window;
};

// Start, the counters and the log of a live engine, stop, and the thread object freed:
// a second start makes a new worker.
TEST_P(OnTheDemo, StartsAndStopsTheEngine) {
    Button("StartVeltoCreateThread")->click();
    EXPECT_EQ(Counter("VeltoCreateThreadIsRun"), "是");
    EXPECT_FALSE(Button("StartVeltoCreateThread")->isEnabled());
    EXPECT_TRUE(Button("StopVeltoCreateThread")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountersAboveZero(); }, kPatienceMs))
        << Counter("GetRecordCount").toStdString() << " " << Counter("GetVeltoCount").toStdString();
    EXPECT_EQ(LogLines(kStarted), 1);
    testsupport::SavePicture(window.get(), "host_main_window_running");

    Button("StopVeltoCreateThread")->click();
    EXPECT_FALSE(Button("StopVeltoCreateThread")->isEnabled());
    // Freed once the worker has ended: the start button comes back by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button("StartVeltoCreateThread")->isEnabled(); }, kPatienceMs));
    EXPECT_FALSE(engine->HasThread());
    EXPECT_EQ(Counter("VeltoCreateThreadIsRun"), "否");
    EXPECT_TRUE(CountersAboveZero());   // the last counts stay shown
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogLines(kEnded) == 1; }, kPatienceMs));

    Button("StartVeltoCreateThread")->click();
    EXPECT_EQ(Counter("VeltoCreateThreadIsRun"), "是");
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogLines(kStarted) == 2; }, kPatienceMs));
}

// The host context must outlive the thread object: a driver that goes with the window
// stops the worker, waits for it and frees it.
TEST_P(OnTheDemo, ClosingStopsAndFreesARunningEngine) {
    Button("StartVeltoCreateThread")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountersAboveZero(); }, kPatienceMs));
    window.reset();
    engine.reset();
    const std::vector<std::string> lines = testsupport::TakeLogLines(*host);
    EXPECT_NE(std::find(lines.begin(), lines.end(), kEnded), lines.end());

    // Nothing is left of it: a new start makes a running worker at once.
    EngineDriver next(*library, host->Context(), 1);
    next.Start();
    EXPECT_TRUE(next.Running());
}

INSTANTIATE_ON_ENGINES(OnTheDemo);

// ---- the gui command of the host program ------------------------------------------------

// The picture of the window shows the demo's engine running, with the counts it printed.
TEST(HostGuiCommand, SavesThePictureOfItsMainWindowWithTheEngineRunning) {
    testsupport::TempDir dir;
    const std::filesystem::path picture = testsupport::OutputFolder() / "velto_host_gui.png";
    std::filesystem::remove(picture);
    for (const char* command : {"create-demo", "create-ds-demo"}) {
        const testsupport::ProgramRun created = testsupport::RunProgram(VELTO_HOST_PROGRAM, {"--host-dir", dir.str(), command});
        ASSERT_EQ(created.status, 0) << created.output;
    }
    const testsupport::ProgramRun run = testsupport::RunProgram(
        VELTO_HOST_PROGRAM, {"--host-dir", dir.str(), "--library", std::getenv("VELTO_LIBRARY"), "--interval", "1",
                             "--seconds", "3", "gui", "--picture", picture.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(run.output, counts, std::regex("\\nrecords=([0-9]+) sms=([0-9]+) wechat=([0-9]+)\\n")))
        << run.output;
    for (int i = 1; i <= 3; ++i) EXPECT_GT(std::stoi(counts[i]), 0) << run.output;
    const QImage image(QString::fromStdString(picture.string()));
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
}

}  // namespace
