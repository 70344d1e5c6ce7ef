// Recovery for real on the server engine: the worker's backend terminated and the server
// stopped and started again under a running generation thread. Afterwards every record has
// produced exactly one message per matching template. The server is shared by the test
// command, so these tests run alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "generation_fixture.h"
#include "thread_runner.h"

namespace enginetest {
namespace {

std::vector<dbtest::Engine> ServerEngines() {
    std::vector<dbtest::Engine> engines;
    for (const dbtest::Engine& engine : dbtest::Engines())
        if (engine.name == "PostgreSQL") engines.push_back(engine);
    return engines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class PostgresRecoveryTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        if (IsSkipped()) return;
        AddSubTemplate({.smsid = 1, .mediatype = "0,", .content = "<VC_ACCONAME>：<VC_REQUESTNO>"});
        AddSubTemplate({.smsid = 2, .status = "1", .mediatype = "1,", .wxcontent = "{{VC_ACCONAME.DATA}}"});
        AddRecords(1, 20);
        host->Connection().Close();
    }
    // The records added on a connection of the test's own.
    void AddRecordsApart(int first, int last) {
        db::Connection own(ConnectionString());
        for (int serial = first; serial <= last; ++serial)
            own.Execute(std::string("insert into ") + kInterfaceTable +
                            " (N_SERIAL, C_MOBILE, C_CONTENT, C_STATUS, C_BUSINFLAG, VC_ACCONAME, VC_REQUESTNO) "
                            "values (:serial, '13900000000', 'x', '1', '022', '客户', :serial)",
                        {{"serial", serial}});
    }
    static void ServerControl(const char* action) {
        const char* ctl = std::getenv("VELTO_PG_CTL");
        ASSERT_NE(ctl, nullptr) << "VELTO_PG_CTL names the server's pg_ctl";
        ASSERT_EQ(std::system((std::string(ctl) + " " + action + " >/dev/null").c_str()), 0) << action;
    }
    void ExpectEveryRecordOnce(int records) {
        ExpectEachRecordOnce(1, records, "0");
        ExpectEachRecordOnce(2, records, "1");
    }
};

TEST_P(PostgresRecoveryTest, ATerminatedBackendIsReconnected) {
    ThreadRun run = ThreadRunner(*host, 5).Run(3, [&](size_t pause, engine::TVeltoCreateThread& thread) {
        if (pause != 0) return;
        AddRecordsApart(21, 40);
        const int64_t pid = thread.PlatformConnection().Select("select pg_backend_pid()").Row(0)[0].AsInteger();
        db::Connection own(ConnectionString());
        own.Select("select pg_terminate_backend(:pid)", {{"pid", pid}});
    });
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{5000, 4000, 5000}));
    EXPECT_TRUE(Contains(run.lines, "[直销任务]客服数据库连接断开，准备重新连接...")) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(Contains(run.lines, "[直销任务]重新连接客服数据库成功"));
    EXPECT_EQ(run.records, 40);
    EXPECT_EQ(run.sms, 40);
    EXPECT_EQ(run.wx, 40);
    ExpectEveryRecordOnce(40);
}

// The server goes down between two passes and comes back during the pause after the
// failed one: the thread reconnects by itself and goes on generating.
TEST_P(PostgresRecoveryTest, AServerRestartIsSurvived) {
    ThreadRun run = ThreadRunner(*host, 5).Run(4, [&](size_t pause, engine::TVeltoCreateThread&) {
        if (pause == 0) {
            AddRecordsApart(21, 30);
            ServerControl("stop -m fast");
        } else if (pause == 1) {
            ServerControl("start");
            AddRecordsApart(31, 40);
        }
    });
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{5000, 4000, 5000, 5000}));
    EXPECT_TRUE(Contains(run.lines, "[直销任务]客服数据库连接断开，准备重新连接...")) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(Contains(run.lines, "[直销任务]重新连接客服数据库成功"));
    EXPECT_EQ(run.records, 40);
    ExpectEveryRecordOnce(40);
}

INSTANTIATE_TEST_SUITE_P(Server, PostgresRecoveryTest, ::testing::ValuesIn(ServerEngines()),
                         [](const ::testing::TestParamInfo<dbtest::Engine>& info) { return info.param.name; });

}  // namespace
}  // namespace enginetest
