// ShowSynonymFrm as a host calls it: the built library loaded with dlopen, the window
// shown modally over the application window the host passes, after the package gate.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "config_window/config_window_fixture.h"
#include "engine_driver.h"
#include "host_main_window.h"
#include "schema/pkg_sms_ds.h"
#include "schema/platform_schema.h"
#include "velto/exports.h"
#include "velto_library.h"

using configtest::ConfigWindowTest;

namespace {

class SynonymExportTest : public ConfigWindowTest {
protected:
    void SetUp() override {
        ConfigWindowTest::SetUp();
        if (IsSkipped()) return;
        const char* path = std::getenv("VELTO_LIBRARY");
        ASSERT_NE(path, nullptr) << "VELTO_LIBRARY names the built library";
        library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        show = reinterpret_cast<ShowSynonymFrmFn>(dlsym(library, "ShowSynonymFrm"));
        ASSERT_NE(show, nullptr);
    }
    void TearDown() override {
        if (library) dlclose(library);
        ConfigWindowTest::TearDown();
    }

    void* library = nullptr;
    ShowSynonymFrmFn show = nullptr;
    QWidget application;   // the host's main window
};

TEST_P(SynonymExportTest, ShowsTheWindowModallyOverTheApplicationWindow) {
    QWidget* shownParent = nullptr;
    WhenModalWidget([&](QWidget* modal) {
        if (modal->objectName() != "frmSynonymCfg") return false;
        shownParent = modal->parentWidget();
        EXPECT_EQ(modal->windowTitle(), "直销配置");
        modal->findChild<QPushButton*>("btnClose")->click();
        return true;
    });
    show(&application, context());
    EXPECT_EQ(shownParent, &application);
    EXPECT_TRUE(TakeBoxes().empty());
    // The window was freed when its modal loop ended.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "frmSynonymCfg");
}

// The host's button for the window opens it over the host's main window.
TEST_P(SynonymExportTest, OpensFromTheHostsMainWindow) {
    VeltoLibrary velto(std::getenv("VELTO_LIBRARY"));
    EngineDriver engine(velto, host->Context(), 5);
    HostMainWindow main(*host, velto, engine);
    QWidget* shownParent = nullptr;
    WhenModalWidget([&](QWidget* modal) {
        if (modal->objectName() != "frmSynonymCfg") return false;
        shownParent = modal->parentWidget();
        modal->findChild<QPushButton*>("btnClose")->click();
        return true;
    });
    auto* button = main.findChild<QPushButton*>("ShowSynonymFrm");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(shownParent, static_cast<QWidget*>(&main));
}

// The gate refuses an older package, and a window that cannot be built is not shown:
// each says why in a box, and nothing leaves the export.
TEST_P(SynonymExportTest, ShowsNoWindowWhenTheGateRefusesOrTheWindowCannotBeBuilt) {
    struct Case {
        const char* name;
        std::function<void(db::Connection&)> breakIt;
        const char* box;
    } cases[] = {
        {"older package", [](db::Connection& c) { schema::SetPackageDate(c, "PKG_SMS_DS", "20111228"); },
         "提示|版本不匹配!"},
        {"no parameters", [](db::Connection& c) { c.Execute("drop table tsms_parameter"); },
         "系统提示|打开直销配置窗口出错:ORA-00942"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt(cs());
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a window was shown";
                modal->close();
            }
        });
        show(&application, context());
        QApplication::processEvents();
        const std::vector<std::string> shown = TakeBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with(c.box)) << shown[0];
        schema::SetPackageDate(cs(), schema::kSmsDsPackage, schema::kSmsDsPublishedDate);
    }
    EXPECT_TRUE(FileLines().back().starts_with("打开直销配置窗口出错:ORA-00942"));
}

INSTANTIATE_ON_ENGINES(SynonymExportTest);

}  // namespace
