#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

#include "host_main_window.h"
#include "support/host_program.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "support/ui_driver.h"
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

    testsupport::TempDir dir;
    testsupport::TestHost host{"Provider=SQLite;Data Source=" + (dir / "platform.db").string()};
    std::unique_ptr<VeltoLibrary> library;
    std::unique_ptr<HostMainWindow> window;
};

// ---- a library that lacks some exports ----------------------------------------------------

class OverPartialLibrary : public HostMainWindowTest {
protected:
    void SetUp() override {
        library = std::make_unique<VeltoLibrary>(PARTIAL_EXPORTS_FIXTURE);
        window = std::make_unique<HostMainWindow>(host, *library);
    }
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
        library = std::make_unique<VeltoLibrary>(path);
        window = std::make_unique<HostMainWindow>(host, *library);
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

// ---- the gui command of the host program ------------------------------------------------

TEST(HostGuiCommand, SavesThePictureOfItsMainWindow) {
    testsupport::TempDir dir;
    const std::filesystem::path picture = testsupport::OutputFolder() / "velto_host_gui.png";
    std::filesystem::remove(picture);
    const testsupport::ProgramRun created = testsupport::RunProgram(VELTO_HOST_PROGRAM, {"--host-dir", dir.str(), "create-demo"});
    ASSERT_EQ(created.status, 0) << created.output;
    const std::string command = std::string(VELTO_HOST_PROGRAM) + " --host-dir " + dir.str() +
                                " --library " + std::getenv("VELTO_LIBRARY") + " gui --picture " +
                                picture.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFile(dir / "out.txt");
    const QImage image(QString::fromStdString(picture.string()));
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
}

}  // namespace
