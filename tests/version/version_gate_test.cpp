#include <gtest/gtest.h>

#include <memory>

#include "db/engines.h"
#include "schema/platform_schema.h"
#include "shared/version/version_gate.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/application_window.h"

using testsupport::MessageRecorder;

namespace {

class VersionGate : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        testHost = std::make_unique<testsupport::TestHost>(ConnectionString());
        schema::RegisterPackages();
        schema::CreatePlatformDatabase(host().Connection(), false);
    }

    testsupport::TestHost& host() { return *testHost; }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestHost> testHost;
    MessageRecorder boxes;
};

struct GateCase {
    const char* published;
    bool passes;
};

const GateCase kCases[] = {
    {"20111229", true},   // equal
    {"20120105", true},   // newer
    {"20111228", false},  // the day before
    {"", false},          // empty: smaller than any date
    {"2011122", false},   // a proper prefix
    {"2012", true},       // shorter, but greater at its first differing byte
};

}  // namespace

TEST_P(VersionGate, PublishedDatesAgainstTheRequiredOne) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.published);
        schema::SetPackageDate(host().Connection(), "PKG_SMS_DS", c.published);
        boxes.Clear();
        EXPECT_EQ(velto::CheckPkgVersion(nullptr, host().Context(), "PKG_SMS_DS", "20111229"), c.passes);
        if (c.passes) {
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
        EXPECT_EQ(boxes.Boxes()[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(boxes.Boxes()[0].text, std::string("版本不匹配!\r动态链接库的版本为:1.0.3.2\r需要的包版本为:20111229\r") +
                                             "当前的包版本为:" + c.published + "\r");
    }
}

TEST_P(VersionGate, MissingPackageShowsTheDatabaseErrorOnce) {
    schema::DropPackage(host().Connection(), "PKG_SMS_DS");
    EXPECT_FALSE(velto::CheckPkgVersion(nullptr, host().Context(), "PKG_SMS_DS", "20111229"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("版本检查过程中出错:", 0), 0u);
    EXPECT_NE(boxes.Boxes()[0].text.find("PKG_SMS_DS"), std::string::npos);
    EXPECT_TRUE(host().DrainLog().empty());
}

TEST_P(VersionGate, BrokenConnectionIsAnErrorBox) {
    host().Connection().Close();
    host().Connection().SetConnectionString("Provider=SQLite;Data Source=" + (dir / "missing" / "x.db").string());
    EXPECT_FALSE(velto::CheckPkgVersion(nullptr, host().Context(), "PKG_SMS_DS", "20111229"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
}

TEST_P(VersionGate, MakesTheHandleTheApplicationWindow) {
    int window = 0;
    velto::CheckPkgVersion(&window, host().Context(), "PKG_SMS_DS", "20111229");
    EXPECT_EQ(ui::ApplicationWindow(), &window);
    ui::SetApplicationWindow(nullptr);
}

INSTANTIATE_ON_ENGINES(VersionGate);
