// The generation thread: its start-up paths, its passes and pauses, its counters and its
// recovery after errors, on a real platform database and a real worker thread.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "db/testing.h"
#include "generation_fixture.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "thread_runner.h"

namespace enginetest {
namespace {

constexpr char kStart[] = "[直销任务]处理线程开始运行...";
constexpr char kEnd[] = "[直销任务]处理线程退出";
constexpr char kConfigError[] = "[直销任务]同义词配置有误";

// rfind from position 0 can match only at the very start, so this compares just the fixed opening
// of a line and leaves the remaining error text open.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

class GenerationThreadTest : public GenerationTest {
protected:
    // Runs the worker until it has paused the given number of times, then returns its lines,
    // pauses and counters. atPause gets the pause's index from 0, so what it changes at index 0 is
    // met by the second pass. With pauses at 0 the worker is expected to end by itself.
    ThreadRun RunFor(size_t pauses, int32_t interval = 5, PauseAction atPause = {}) {
        ThreadRunner runner(*host, interval);
        return runner.Run(pauses, std::move(atPause));
    }
    void AddSmsTemplate(int smsid = 1) { AddSubTemplate({.smsid = smsid, .content = "尊敬的<VC_ACCONAME>"}); }
};

TEST_P(GenerationThreadTest, WithoutTemplatesOnlyStartAndEndAreLogged) {
    ThreadRun run = RunFor(0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{kStart, kEnd}));
    EXPECT_TRUE(run.pauses.empty());
}

TEST_P(GenerationThreadTest, AStopBeforeTheWorkerBeginsLogsNothing) {
    AddSmsTemplate();
    ThreadRunner runner(*host, 5);
    // The stop request is seen before the start line is written, so the end line is missing as
    // well.
    runner.Thread().Terminate();
    ThreadRun run = runner.Run(0);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_TRUE(run.pauses.empty());
}

TEST_P(GenerationThreadTest, APlatformConnectionThatCannotOpenEndsTheWorker) {
    AddSmsTemplate();
    ThreadRunner runner(*host, 5);
    // SQLite creates a missing file but not missing folders, so the open fails on whichever engine
    // the test runs. Just the thread's connection is redirected; the host's stays usable.
    runner.Thread().PlatformConnection().SetConnectionString(
        "Provider=SQLite;Data Source=" + (hostFolder / "missing" / "folder" / "platform.db").string());
    ThreadRun run = runner.Run(0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0], kStart);
    EXPECT_TRUE(StartsWith(run.lines[1], "[直销任务]连接客服数据库失败: ")) << run.lines[1];
    EXPECT_EQ(run.lines[2], kEnd);
}

TEST_P(GenerationThreadTest, ATemplateListThatCannotBeReadEndsTheWorker) {
    Platform().Execute("drop table tsms_taskds");
    ThreadRun run = RunFor(0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(StartsWith(run.lines[1], "[直销任务]获取注册模板出错: ORA-00942")) << run.lines[1];
    EXPECT_EQ(run.lines[2], kEnd);
}

TEST_P(GenerationThreadTest, UseWxIsDecidedByTheEnabledTemplates) {
    struct Case {
        const char* mediatype;
        const char* isuse;
        bool useWx;
    } cases[] = {{"0,1,", "1", true}, {"1,", "1", true}, {"1,", "0", false}, {"0,", "1", false}};
    int smsid = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(smsid);
        Platform().Execute("delete from tsms_taskds");
        AddSubTemplate({.smsid = smsid++, .mediatype = c.mediatype, .content = "x", .isuse = c.isuse});
        EXPECT_EQ(RunFor(1).useWx, c.useWx);
    }
}

// What one pass adds and logs, and how long it pauses, by what the procedure returns.
TEST_P(GenerationThreadTest, PassOutcomes) {
    AddSmsTemplate();
    // The interval below is 7 seconds, so a pause of 7000 shows a normal pass and 4000 one that
    // failed. A result of 0 is the configuration error: -1 and an unset result are counted like
    // success.
    struct Case {
        const char* name;
        std::optional<int> result, wxResult;   // nullopt: left unset by the procedure
        bool raises;
        bool counted;
        int64_t pause;
        std::string line;
    } cases[] = {
        {"p_result 0", 0, 1, false, false, 4000, kConfigError},
        {"p_wxresult 0", 1, 0, false, false, 4000, kConfigError},
        {"-1 returned", -1, -1, false, true, 7000, ""},
        {"left unset", std::nullopt, std::nullopt, false, true, 7000, ""},
        {"success", 1, 1, false, true, 7000, ""},
        {"error", 1, 1, true, false, 4000, "[直销任务]处理线程遇到错误：record refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCreateVelto scripted([&](db::ProcedureCall& call) {
            if (c.raises) throw db::DbError("record refused");
            // Four different numbers make a mixed-up output visible: records must be 3, not the 6
            // of the WeChat side.
            call.SetOutput("p_dsrecordcount", 3);
            call.SetOutput("p_smscount", 4);
            call.SetOutput("p_wxsmscount", 5);
            call.SetOutput("p_wxdsrecordcount", 6);
            if (c.result) call.SetOutput("p_result", *c.result);
            if (c.wxResult) call.SetOutput("p_wxresult", *c.wxResult);
        });
        ThreadRun run = RunFor(1, 7);
        EXPECT_EQ(run.pauses, std::vector<int64_t>{c.pause});
        // Nothing of a failed pass is added, even when just one of the two results is 0.
        EXPECT_EQ(run.records, c.counted ? 3 : 0);
        EXPECT_EQ(run.sms, c.counted ? 4 : 0);
        EXPECT_EQ(run.wx, c.counted ? 5 : 0);
        std::vector<std::string> expected = {kStart};
        if (!c.line.empty()) expected.push_back(c.line);
        expected.push_back(kEnd);
        EXPECT_EQ(run.lines, expected);
    }
}

// Each record whose message the procedure refuses as too long for its column is one line
// of the log; the pass goes on and counts what it made.
TEST_P(GenerationThreadTest, EachRefusedRecordIsOneLogLine) {
    AddSubTemplate({.smsid = 1, .content = "<长宏><VC_ACCONAME>"});
    // Each of these characters counts as two bytes against the limit of 4000. 1997 of them plus
    // the two of 张三 make 3998 and fit; four more characters make 4002, five make 4004, the sizes
    // expected below.
    AddFormatMacro(1, 11, "<长宏>", Repeat("长", 1997));
    AddRecord({.serial = 1, .name = "张三"});
    AddRecord({.serial = 2, .name = "欧阳娜娜"});
    AddRecord({.serial = 3, .name = "司马娜娜娜"});
    ThreadRun run = RunFor(1);
    EXPECT_EQ(run.sms, 1);
    const std::string refused = "下的消息超出字段上限，该记录未生成：ORA-12899: value too large for column "
                                "\"TSMS_DSSENDSMS\".\"C_CONTENT\" (actual: ";
    EXPECT_EQ(run.lines, (std::vector<std::string>{kStart, "[直销任务]直销记录2在子模板1" + refused + "4002, maximum: 4000)",
                                                   "[直销任务]直销记录3在子模板1" + refused + "4004, maximum: 4000)", kEnd}));
}

TEST_P(GenerationThreadTest, TheCallCarriesTheOperatorAndEveryTemplateNumber) {
    AddSmsTemplate(7);
    AddSubTemplate({.smsid = 3, .content = "x", .isuse = "0"});
    std::string user, tasks;
    // The script sets no outputs, which the thread accepts as a pass, so one run is enough to read
    // the inputs.
    ScriptedCreateVelto scripted([&](db::ProcedureCall& call) {
        user = call.Input("p_user").AsString();
        tasks = call.Input("p_registeddstask").AsString();
    });
    RunFor(1);
    EXPECT_EQ(user, "admin");
    // Every template, enabled or not, in the order the table returns them.
    EXPECT_TRUE(tasks == "3,7" || tasks == "7,3") << tasks;
}

TEST_P(GenerationThreadTest, IntervalsAreWholeMillisecondsAndNeverNegative) {
    AddSmsTemplate();
    // INT32_MAX seconds are 2147483647000 milliseconds, past 32 bits, so the product has to be
    // made in 64 bits. A negative interval becomes 0.
    const std::pair<int32_t, int64_t> cases[] = {{0, 0}, {3, 3000}, {-5, 0}, {INT32_MAX, int64_t(INT32_MAX) * 1000}};
    for (const auto& [seconds, ms] : cases) {
        ThreadRunner runner(*host, seconds);
        EXPECT_EQ(runner.Thread().IntervalMilliseconds(), ms) << seconds;
        // Stopped before it runs, the worker makes no pass, so the longest interval is never
        // waited for.
        runner.Thread().Terminate();
        runner.Run(0);
    }
}

TEST_P(GenerationThreadTest, CountersWrapModuloTwoToThe32) {
    AddSmsTemplate();
    ScriptedCreateVelto scripted([](db::ProcedureCall& call) {
        // Two passes add 2^32 + 5 twice, which leaves 10 after the wrap. Twice INT32_MAX is
        // 4294967294, which reads as -2 in a signed 32-bit counter, and -1 twice gives the same
        // -2.
        call.SetOutput("p_dsrecordcount", (int64_t(1) << 32) + 5);
        call.SetOutput("p_smscount", INT32_MAX);
        call.SetOutput("p_wxsmscount", -1);
        call.SetOutput("p_result", 1);
        call.SetOutput("p_wxresult", 1);
    });
    ThreadRun run = RunFor(2, 0);
    EXPECT_EQ(run.records, 10);
    EXPECT_EQ(run.sms, -2);
    EXPECT_EQ(run.wx, -2);
}

// Real pauses and a real stop: passes follow each other until the stop request.
TEST_P(GenerationThreadTest, GeneratesUntilStopped) {
    AddSmsTemplate();
    AddRecords(1, 20);
    // Interval 0 makes passes follow at once. The wait below also ends when the worker stops
    // running, so an early failure shows in the checks instead of hanging the test.
    engine::TVeltoCreateThread thread(host->Context(), 0);
    while (thread.SmsCount < 20 && thread.Running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread.Terminate();
    ASSERT_TRUE(WaitForEnd(thread));
    EXPECT_EQ(thread.SmsCount, 20);
    EXPECT_EQ(thread.RecordCount, 20);
    ExpectEachRecordOnce(1, 20, "0");
    std::vector<std::string> lines = testsupport::TakeLogTexts(*host);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(testsupport::WithoutStamp(lines.back()), kEnd);
}

TEST_P(GenerationThreadTest, ReconnectsALostConnectionAndGoesOn) {
    AddSmsTemplate();
    AddRecords(1, 3);
    // The first pass makes records 1 to 3. The second meets the broken connection, logs the error,
    // reconnects and takes the 4000 ms pause; the third makes records 4 and 5, so the counter ends
    // at 5.
    ThreadRun run = RunFor(3, 5, [&](size_t pause, engine::TVeltoCreateThread& thread) {
        if (pause == 0) {
            AddRecords(4, 5);
            db::testing::MarkConnectionBroken(thread.PlatformConnection());
        }
    });
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{5000, 4000, 5000}));
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_TRUE(StartsWith(run.lines[1], "[直销任务]处理线程遇到错误：ORA-03114")) << run.lines[1];
    EXPECT_EQ(run.lines[2], "[直销任务]客服数据库连接断开，准备重新连接...");
    EXPECT_EQ(run.lines[3], "[直销任务]重新连接客服数据库成功");
    EXPECT_EQ(run.records, 5);
    ExpectEachRecordOnce(1, 5, "0");
}

// A table dropped under the thread: the connection is made anew from the host's string,
// and not from the detour "1" that the host's connection holds for a moment.
TEST_P(GenerationThreadTest, RebuildsItsConnectionAfterAMissingTable) {
    AddSmsTemplate();
    AddRecords(1, 2);
    const std::string real = ConnectionString();
    // A connection apart from the host's, which is closed and redirected during the run.
    db::Connection own(real);
    std::string rebuiltWith;
    ThreadRun run = RunFor(4, 5, [&](size_t pause, engine::TVeltoCreateThread& thread) {
        if (pause == 0) {
            // Renaming rather than dropping keeps the stored messages, so once the table is back
            // records 1 and 2 are still known as generated.
            own.Execute("alter table tsms_dssendsms rename to tsms_dssendsms_away");
            host->Connection().Close();
            host->Connection().SetConnectionString("1");
        } else if (pause == 1) {
            own.Execute("alter table tsms_dssendsms_away rename to tsms_dssendsms");
        } else if (pause == 2) {
            // By the third pause the thread has made its connection anew; one built from the host
            // connection's current string would show "1".
            rebuiltWith = thread.PlatformConnection().ConnectionString();
            // The string has to be restored before AddRecords, which writes through the host's
            // connection.
            host->Connection().SetConnectionString(real);
            AddRecords(3, 3);
        }
    });
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{5000, 4000, 5000, 5000}));
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(StartsWith(run.lines[1], "[直销任务]处理线程遇到错误：ORA-00942")) << run.lines[1];
    EXPECT_EQ(rebuiltWith, real);
    EXPECT_EQ(run.records, 3);
    ExpectEachRecordOnce(1, 3, "0");
}

// Database mode: each pass first copies the new direct-sales records into the local
// interface table. The local table dropped and made again under the running thread: the
// copy's error rebuilds the platform connection, and no record is generated twice.
TEST_P(GenerationThreadTest, DatabaseModeSurvivesTheInterfaceTableMadeAnew) {
    // The returned connection is a temporary that goes away after this statement; the database
    // itself stays, held by directSales.
    schema::InsertDirectSalesDemoData(*UseDirectSalesDatabase(), 30);
    AddSubTemplate({.smsid = 1, .content = "<VC_ACCONAME>"});
    db::Connection own(ConnectionString());
    ThreadRun run = RunFor(4, 5, [&](size_t pause, engine::TVeltoCreateThread&) {
        // The first pass has already copied 30 records and made their messages. The table made in
        // the next pause is empty, so the third pass copies all 30 again, yet tsms_dssendsms still
        // holds their messages and the counter stays at 30.
        if (pause == 0) own.Execute(std::string("drop table ") + kInterfaceTable);
        if (pause == 1) schema::CreateLocalInterfaceTable(own, schema::LocalTableKind::SmsSend, kInterfaceTable);
    });
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{5000, 4000, 5000, 5000}));
    ASSERT_EQ(run.lines.size(), 3u) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(StartsWith(run.lines[1], "[直销任务]处理线程遇到错误：ORA-00942")) << run.lines[1];
    EXPECT_EQ(run.records, 30);
    EXPECT_EQ(Count(std::string("select count(*) from ") + kInterfaceTable), 30);
    ExpectEachRecordOnce(1, 30, "0");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The copied records' optional columns beside the source's, one text per record.
class DatabaseModeThreadTest : public GenerationThreadTest {
protected:
    static std::vector<std::string> OptionalValues(db::Connection& connection, const std::string& table) {
        const db::Rows rows = connection.Select("select N_SERIAL, VC_IDENTITYNO, C_BANKNO, F_REPAYCAPITAL from " +
                                                table + " order by N_SERIAL");
        std::vector<std::string> values;
        for (size_t i = 0; i < rows.Count(); ++i)
            values.push_back(rows.Row(i)[0].AsString() + "|" + rows.Row(i)[1].AsString() + "|" +
                             rows.Row(i)[2].AsString() + "|" + std::to_string(rows.Row(i)[3].AsFloat()));
        return values;
    }
};

// The direct-sales database cannot be reached as the thread starts: no question of the
// probe is answered, so no record is copied until the questions are asked again and
// answered; then the records come with everything the source holds.
TEST_P(DatabaseModeThreadTest, ADirectSalesDatabaseAwayAtTheStartIsProbedAgainBeforeAnyCopy) {
    std::unique_ptr<db::Connection> ds = UseDirectSalesDatabase();
    schema::InsertDirectSalesDemoData(*ds, 12);
    // Each record gets an amount other than 0, such as 41 for serial 4, so a copy that fell back
    // to the constant 0 would show.
    ds->Execute("update TSMSSEND set F_REPAYCAPITAL = N_SERIAL * 10.25");
    // The source must be read and its connection closed before the database is put away.
    const std::vector<std::string> source = OptionalValues(*ds, "TSMSSEND");
    ds->Close();
    directSales->PutAway();
    AddSubTemplate({.smsid = 1, .content = "<VC_ACCONAME>"});
    size_t copiedWhileAway = 0;
    ThreadRun run = RunFor(3, 5, [&](size_t pause, engine::TVeltoCreateThread&) {
        if (pause != 0) return;
        // Counted before the database returns, so this is what the first pass copied without it.
        copiedWhileAway = size_t(Count(std::string("select count(*) from ") + kInterfaceTable));
        directSales->BringBack();
    });
    EXPECT_EQ(copiedWhileAway, 0u);
    // An unreachable source is no failed pass: the pause stays at 5000 and not 4000. The second
    // pass asks the questions again, gets answers and copies all 12 records.
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{5000, 5000, 5000}));
    // Ten questions at the start, one each time they are asked again while it is away.
    ASSERT_EQ(run.lines.size(), 13u) << ::testing::PrintToString(run.lines);
    for (size_t i = 1; i <= 10; ++i)
        EXPECT_TRUE(StartsWith(run.lines[i], "直销短信处理线程获取直销接口是否支持")) << run.lines[i];
    EXPECT_TRUE(StartsWith(run.lines[11], "直销短信处理线程获取直销接口是否支持银行编号出错：")) << run.lines[11];
    EXPECT_EQ(run.lines[12], kEnd);
    EXPECT_EQ(OptionalValues(Platform(), kInterfaceTable), source);
    EXPECT_EQ(run.records, 12);
    ExpectEachRecordOnce(1, 12, "0");
}

// The older structure truly lacks the optional columns: the copy stores its constants.
TEST_P(DatabaseModeThreadTest, AnOlderStructureIsCopiedWithTheConstantsOfItsMissingColumns) {
    // The first member names the optional columns, and the database is made without them.
    std::unique_ptr<db::Connection> ds = UseDirectSalesDatabase({schema::OptionalSendColumns(), {}});
    for (int serial = 1; serial <= 5; ++serial)
        ds->Execute("insert into TSMSSEND (N_SERIAL, C_MOBILE, C_CONTENT, C_STATUS, C_BUSINFLAG, VC_ACCONAME) "
                    "values (:serial, '13900000000', 'x', '1', '022', '客户')",
                    {{"serial", serial}});
    AddSubTemplate({.smsid = 1, .content = "<VC_ACCONAME>"});
    ThreadRun run = RunFor(1);
    // A column that is truly absent is an answer, not an error, so the log has no line about it.
    EXPECT_EQ(run.lines, (std::vector<std::string>{kStart, kEnd}));
    EXPECT_EQ(OptionalValues(Platform(), kInterfaceTable),
              (std::vector<std::string>{"1|||0.000000", "2|||0.000000", "3|||0.000000", "4|||0.000000",
                                        "5|||0.000000"}));
    EXPECT_EQ(run.records, 5);
}

INSTANTIATE_ON_ENGINES(GenerationThreadTest);
// The derived fixture is a suite of its own and needs its own line; the tests of
// GenerationThreadTest are not repeated under it.
INSTANTIATE_ON_ENGINES(DatabaseModeThreadTest);

}  // namespace
}  // namespace enginetest
