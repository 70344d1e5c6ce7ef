// The engine exports as a host calls them: the built library loaded with dlopen and its
// functions resolved by name, driving a real generation thread.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "generation_fixture.h"
#include "velto/exports.h"

namespace enginetest {
namespace {

struct Exports {
    StartVeltoCreateThreadFn start;
    StopVeltoCreateThreadFn stop;
    FreeVeltoCreateThreadFn free;
    VeltoCreateThreadIsRunFn isRun;
    GetVeltoCountFn smsCount;
    GetDsWxCountFn wxCount;
    IsUseWxFn useWx;
    GetRecordCountFn recordCount;
};

class EngineExportsTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        if (IsSkipped()) return;
        // Once a worker has run, the library stays loaded with its module state.
        if (void* resident = dlopen(std::getenv("VELTO_LIBRARY"), RTLD_NOW | RTLD_NOLOAD)) {
            loadedBefore = true;
            dlclose(resident);
        }
        Load();
    }
    void TearDown() override {
        if (!handle) return;
        exports.stop();
        WaitUntil([&] { return !exports.isRun(); });
        exports.free();
        dlclose(handle);
    }

    void Load() {
        handle = dlopen(std::getenv("VELTO_LIBRARY"), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        exports = {Resolve<StartVeltoCreateThreadFn>("StartVeltoCreateThread"),
                   Resolve<StopVeltoCreateThreadFn>("StopVeltoCreateThread"),
                   Resolve<FreeVeltoCreateThreadFn>("FreeVeltoCreateThread"),
                   Resolve<VeltoCreateThreadIsRunFn>("VeltoCreateThreadIsRun"),
                   Resolve<GetVeltoCountFn>("GetVeltoCount"),
                   Resolve<GetDsWxCountFn>("GetDsWxCount"),
                   Resolve<IsUseWxFn>("IsUseWx"),
                   Resolve<GetRecordCountFn>("GetRecordCount")};
    }
    template <typename Fn>
    Fn Resolve(const char* name) {
        void* symbol = dlsym(handle, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }
    static void WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited too long";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The host's calling order: stop, poll until the worker has ended, free.
    void StopAndFree() {
        exports.stop();
        WaitUntil([&] { return !exports.isRun(); });
        exports.free();
    }
    void AddWorkload(int records) {
        AddSubTemplate({.smsid = 1, .mediatype = "0,1,", .content = "<VC_ACCONAME>", .wxcontent = "{{VC_ACCONAME.DATA}}"});
        AddRecords(1, records);
    }

    void* handle = nullptr;
    bool loadedBefore = false;
    Exports exports{};
};

TEST_P(EngineExportsTest, CountsBeforeAnyStartAreZero) {
    if (loadedBefore) GTEST_SKIP() << "the library was loaded before in this process";
    exports.stop();
    exports.free();
    EXPECT_EQ(exports.isRun(), 0);
    EXPECT_EQ(exports.smsCount(), 0);
    EXPECT_EQ(exports.wxCount(), 0);
    EXPECT_EQ(exports.recordCount(), 0);
    EXPECT_EQ(exports.useWx(), 0);
}

TEST_P(EngineExportsTest, Lifecycle) {
    AddWorkload(10);
    exports.start(host->Context(), 0);
    EXPECT_EQ(exports.isRun(), 1);
    WaitUntil([&] { return exports.smsCount() == 10 && exports.wxCount() == 10; });
    EXPECT_EQ(exports.recordCount(), 10);
    EXPECT_EQ(exports.useWx(), 1);

    // Free while running does nothing; a second start neither.
    exports.free();
    EXPECT_EQ(exports.isRun(), 1);
    exports.start(host->Context(), 0);
    EXPECT_EQ(exports.smsCount(), 10);

    StopAndFree();
    EXPECT_EQ(exports.isRun(), 0);
    // Without a thread object: what the last read copied.
    EXPECT_EQ(exports.smsCount(), 10);
    EXPECT_EQ(exports.recordCount(), 10);

    // A new start makes a new object with counters at 0; no record is generated twice.
    exports.start(host->Context(), 0);
    EXPECT_EQ(exports.smsCount(), 0);
    AddRecords(11, 12);
    WaitUntil([&] { return exports.smsCount() == 2; });
    StopAndFree();
    ExpectEachRecordOnce(1, 12, "0");
    ExpectEachRecordOnce(1, 12, "1");
}

TEST_P(EngineExportsTest, AWorkerThatEndedByItselfStaysUntilFreed) {
    // No template: the worker ends after its start and end lines.
    exports.start(host->Context(), 0);
    WaitUntil([&] { return !exports.isRun(); });
    AddWorkload(3);
    exports.start(host->Context(), 0);   // the ended object still exists: ignored
    EXPECT_EQ(exports.isRun(), 0);
    exports.free();
    exports.start(host->Context(), 0);
    WaitUntil([&] { return exports.smsCount() == 3; });
    StopAndFree();
}

TEST_P(EngineExportsTest, AFailedStartIsLoggedAndLeavesNoThread) {
    AddWorkload(1);
    testsupport::TestHost broken(ConnectionString());
    broken.Context()->DataModule->conn = nullptr;
    exports.start(broken.Context(), 0);
    EXPECT_EQ(exports.isRun(), 0);
    EXPECT_EQ(exports.smsCount(), 0);
    std::vector<std::string> lines = testsupport::TakeLogTexts(broken);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(testsupport::WithoutStamp(lines[0]).rfind("[直销任务]创建处理线程失败：", 0), 0u) << lines[0];
    // Nothing is left to free: the next start runs.
    exports.start(host->Context(), 0);
    WaitUntil([&] { return exports.smsCount() == 1; });
    StopAndFree();
}

// The host unloads the library while the worker runs: the code stays, the worker goes on,
// and a later load reaches the same thread object.
TEST_P(EngineExportsTest, UnloadingWhileTheWorkerRunsDoesNotPullItsCodeAway) {
    AddWorkload(5);
    exports.start(host->Context(), 0);
    dlclose(handle);
    handle = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    AddRecords(6, 8);
    Load();
    EXPECT_EQ(exports.isRun(), 1);
    WaitUntil([&] { return exports.smsCount() == 8; });
    StopAndFree();
    ExpectEachRecordOnce(1, 8, "0");
}

INSTANTIATE_ON_ENGINES(EngineExportsTest);

}  // namespace
}  // namespace enginetest
