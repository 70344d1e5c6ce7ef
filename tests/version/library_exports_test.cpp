// The exports as a host sees them: the built library loaded with dlopen, resolved by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <memory>

#include "db/engines.h"
#include "schema/platform_schema.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "velto/exports.h"

namespace {

class LoadedLibrary : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        testHost = std::make_unique<testsupport::TestHost>(ConnectionString());
        const char* path = std::getenv("VELTO_LIBRARY");
        ASSERT_NE(path, nullptr) << "VELTO_LIBRARY names the built library";
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        schema::RegisterPackages();
        schema::CreatePlatformDatabase(host().Connection(), false);
    }
    void TearDown() override {
        if (handle) dlclose(handle);
    }
    template <typename Fn>
    Fn Export(const char* name) {
        void* symbol = dlsym(handle, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    testsupport::TestHost& host() { return *testHost; }

    void* handle = nullptr;
    std::unique_ptr<testsupport::TestHost> testHost;
};

}  // namespace

TEST_P(LoadedLibrary, VersionIsSeventeenBytes) {
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    Export<GetVeltoVersionFn>("GetVeltoVersion")(buffer);
    EXPECT_EQ(std::string(buffer, 17), std::string("1.0.3.2;20120628\0", 17));
    EXPECT_EQ(buffer[17], 'x');
}

TEST_P(LoadedLibrary, CheckDsPkgVersionLogsFailures) {
    auto check = Export<CheckDsPkgVersionFn>("CheckDsPkgVersion");
    struct Case {
        const char* version;
        bool passes;
    } cases[] = {{"20111229", true}, {"20120105", true}, {"20111228", false}, {"", false}, {"2011122", false}};
    testsupport::MessageRecorder boxes;
    host().Connection().Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        schema::SetPackageDate(host().Connection(), "PKG_SMS_DS", c.version);
        EXPECT_EQ(check(host().Context()), c.passes ? 1 : 0);
        auto lines = testsupport::TakeLogTexts(host());
        if (c.passes) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(testsupport::WithoutStamp(lines[0]),
                  std::string("PKG_SMS_DS包版本检查不匹配!\r当前动态链接库Velto.dll的版本为:1.0.3.2\r") +
                      "需要的PKG_SMS_DS包版本为:20111229\r当前的PKG_SMS_DS包版本为:" + c.version + "\r");
    }
    schema::DropPackage(host().Connection(), "PKG_SMS_DS");
    EXPECT_EQ(check(host().Context()), 0);
    auto lines = testsupport::TakeLogTexts(host());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(testsupport::WithoutStamp(lines[0]).rfind("版本检查过程中出错:", 0), 0u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(LoadedLibrary, CheckDsPkgVersionWithoutAHostIsFalse) {
    EXPECT_EQ(Export<CheckDsPkgVersionFn>("CheckDsPkgVersion")(nullptr), 0);
}

INSTANTIATE_ON_ENGINES(LoadedLibrary);
