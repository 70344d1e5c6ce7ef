// Lost connections in the middle of a copy or a probe, made real where the engine allows:
// on PostgreSQL the backend is terminated, on SQLite a trigger fails the insert with the
// message of a broken session.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "copy/copy_fixture.h"
#include "db/testing.h"
#include "engine/ds_column_probe.h"
#include "engine/ds_table_copy.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/ds_serial_watermark.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "support/sqlite_file.h"

namespace copytest {
namespace {

enum class Loss { Once, Always };

class CopyFaults : public ProbedCopyTest {
protected:
    // Inserts into the table where the condition holds lose the connection before the row is stored.
    void LoseConnectionOn(const std::string& table, const std::string& condition, Loss loss) {
        if (OnPostgres()) {
            cs().Execute("create sequence lose_count");
            cs().Execute(std::string("create function lose_connection() returns trigger language plpgsql as $$ begin ") +
                         (loss == Loss::Once ? "if not (select is_called from lose_count) then " : "if true then ") +
                         "perform nextval('lose_count'); perform pg_terminate_backend(pg_backend_pid()); "
                         "perform pg_sleep(5); end if; return new; end $$");
            cs().Execute("create trigger lose_insert before insert on " + table + " for each row when (" + condition +
                         ") execute function lose_connection()");
        } else {
            // FAIL keeps the count that the trigger stores before it raises.
            cs().Execute("create table lose_count (n integer)");
            cs().Execute("create trigger lose_insert before insert on " + table + " when " + condition +
                         (loss == Loss::Once ? " and (select count(*) from lose_count) = 0" : "") +
                         " begin insert into lose_count values (1); "
                         "select raise(FAIL, 'ORA-03113: end-of-file on communication channel'); end");
        }
    }

    int64_t Losses() {
        return Local(OnPostgres() ? "select case when is_called then last_value else 0 end from lose_count"
                                  : "select count(*) from lose_count")
            .Row(0)[0]
            .AsInteger();
    }

    std::vector<int64_t> Serials() {
        std::vector<int64_t> serials;
        const db::Rows rows = Local(std::string("select N_SERIAL from ") + kSendTable + " order by N_SERIAL");
        for (size_t i = 0; i < rows.Count(); ++i) serials.push_back(rows.Row(i)[0].AsInteger());
        return serials;
    }
};

TEST_P(CopyFaults, ARowWhoseInsertLostTheConnectionIsTriedAgainOnce) {
    for (int serial = 1; serial <= 4; ++serial) InsertSource(serial);
    LoseConnectionOn(kSendTable, "new.N_SERIAL = 2", Loss::Once);
    EXPECT_TRUE(engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(Losses(), 1);
    const std::vector<std::string> shown = ShownLines();
    EXPECT_EQ(shown, (std::vector<std::string>{"直销短信处理线程开始重连客服数据库...", "直销短信处理线程连接客服数据库成功！"}));
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_TRUE(file[0].starts_with("插入" + std::string(kSendTable) + "数据时出错，原因是ORA-03113")) << file[0];
}

// A row given up after lost connections ends the copy: nothing above it is taken, so the
// settled serial (margin 0) stops below it and the next pass copies it once the fault ends.
TEST_P(CopyFaults, ARowGivenUpAfterLostConnectionsEndsTheCopyAndTheNextPassStartsThere) {
    cs().Execute("insert into tsms_parameter (c_item, c_value) values ('DsDataMaxSerialMargin', '0')");
    for (int serial = 1; serial <= 4; ++serial) InsertSource(serial);
    LoseConnectionOn(kSendTable, "new.N_SERIAL = 2", Loss::Always);
    const auto pass = [&] {
        const bool copied = engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true);
        schema::AdvanceSettledSerial(cs(), kSendTable, schema::SettledSerial(cs()), std::time(nullptr));
        return copied;
    };
    EXPECT_FALSE(pass());
    EXPECT_EQ(Losses(), 3);
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1}));
    EXPECT_EQ(schema::SettledSerial(cs()), 1);
    const std::vector<std::string> file = FileLines();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::count_if(file.begin(), file.end(),
                            [](const std::string& line) { return line.find("原因是ORA-03113") != std::string::npos; }),
              3);
    EXPECT_EQ(file.back(), "插入" + std::string(kSendTable) + "数据时连接3次断开，放弃N_SERIAL为2的行，本次复制到此结束，下次从该行开始");
    cs().Execute(OnPostgres() ? std::string("drop trigger lose_insert on ") + kSendTable : "drop trigger lose_insert");
    EXPECT_TRUE(pass());
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(schema::SettledSerial(cs()), 4);
}

// The direct-sales session ends between two pages of a large intake: the copy reads again
// above the last page taken, and every row is copied once.
TEST_P(CopyFaults, ADirectSalesConnectionLostBetweenPagesReadsOnAboveTheLastPageTaken) {
    if (!OnPostgres()) GTEST_SKIP() << "terminates a PostgreSQL backend";
    constexpr int kRows = 1500;
    {
        db::Transaction source(ds());
        for (int serial = 1; serial <= kRows; ++serial) InsertSource(serial);
        source.Commit();
    }
    // Both databases live on the test server: the platform's trigger ends the direct-sales session.
    const int64_t pid = ds().Select("select pg_backend_pid()").Row(0)[0].AsInteger();
    cs().Execute("create function end_source() returns trigger language plpgsql as $$ begin perform "
                 "pg_terminate_backend(" + std::to_string(pid) + "); return new; end $$");
    cs().Execute(std::string("create trigger end_source before insert on ") + kSendTable +
                 " for each row when (new.N_SERIAL = 500) execute function end_source()");
    EXPECT_TRUE(engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true));
    const std::vector<int64_t> serials = Serials();
    ASSERT_EQ(serials.size(), size_t(kRows));
    EXPECT_EQ(serials.back(), kRows);
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
    EXPECT_TRUE(shown[0].starts_with("直销短信处理线程同直销数据库连接断开：")) << shown[0];
    EXPECT_EQ(shown[2], "直销短信处理线程连接直销数据库成功！");
}

TEST_P(CopyFaults, ARefillRowThatKeepsLosingTheConnectionIsGivenUpAfterThreeTries) {
    schema::InsertDirectSalesDemoData(ds(), 0);
    LoseConnectionOn(kBusinTable, "new.C_REQCODE = '022'", Loss::Always);
    EXPECT_TRUE(engine::ImportDsTable(context(), ds(), "TBUSINFLAG", cs(), kBusinTable, false, false));
    // On SQLite the trigger's count goes back with the pass that the lost row ended; the
    // three log lines below count the tries there.
    if (OnPostgres()) EXPECT_EQ(Losses(), 3);
    const int64_t source = ds().Select("select count(*) from TBUSINFLAG").Row(0)[0].AsInteger();
    EXPECT_EQ(Local(std::string("select count(*) from ") + kBusinTable).Row(0)[0].AsInteger(), source - 1);
    EXPECT_EQ(Local(std::string("select count(*) from ") + kBusinTable + " where C_REQCODE = '022'").Row(0)[0].AsInteger(), 0);
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 3u);
    for (const std::string& line : file) EXPECT_TRUE(line.starts_with("插入TBUSINFLAG数据时出错，原因是ORA-03113")) << line;
    EXPECT_TRUE(ShownLines().empty());   // reconnections report only when asked
}

// The copy is emptied and filled in one transaction: a refill that ends on a lost
// connection leaves the old rows whole, the one it had before the refill began included.
TEST_P(CopyFaults, ARefillThatEndsOnALostConnectionKeepsTheOldCopy) {
    schema::InsertDirectSalesDemoData(ds(), 0);
    ASSERT_TRUE(engine::ImportDsTable(context(), ds(), "TBUSINFLAG", cs(), kBusinTable, false, false));
    cs().Execute(std::string("insert into ") + kBusinTable + " (C_FLAG, C_REQCODE) values ('9', 'old')");
    const std::string count = std::string("select count(*) from ") + kBusinTable;
    const int64_t before = Local(count).Row(0)[0].AsInteger();
    LoseConnectionOn(kBusinTable, "new.C_REQCODE = '022'", Loss::Always);
    engine::RefillReport report;
    EXPECT_FALSE(engine::ImportDsTable(context(), ds(), "TBUSINFLAG", cs(), kBusinTable, false, false,
                                       [] { return true; }, &report));
    cs().Close();   // opened anew: a stopped copy leaves a terminated backend as it is
    EXPECT_EQ(Local(count).Row(0)[0].AsInteger(), before);
    EXPECT_EQ(Local(count + " where C_REQCODE = 'old'").Row(0)[0].AsInteger(), 1);
    EXPECT_TRUE(report.Failure.starts_with("插入TBUSINFLAG数据时出错，原因是ORA-03113")) << report.Failure;
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_TRUE(file[0].starts_with(report.Failure + "，sql是：insert into  " + kBusinTable)) << file[0];
}

TEST_P(CopyFaults, AStopRequestIsNotHeldUpByRetries) {
    for (int serial = 1; serial <= 3; ++serial) InsertSource(serial);
    LoseConnectionOn(kSendTable, "new.N_SERIAL = 2", Loss::Always);
    int asked = 0;
    EXPECT_FALSE(engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true, [&] {
        ++asked;
        return true;
    }));
    cs().Close();   // not reconnected: a terminated backend leaves it to be opened anew
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Losses(), 1);
    EXPECT_TRUE(ShownLines().empty());
    EXPECT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1}));
}

// A refusal whose message quotes the row (PostgreSQL's DETAIL) is read for what the
// database says, not for what the data holds: no reconnection, the next row follows, and
// the log keeps the whole message.
TEST_P(CopyFaults, ARefusedRowWhoseDataReadsLikeALostConnectionIsOnlyLogged) {
    const std::string content = "连接失败，请稍后再试";
    for (int serial = 1; serial <= 3; ++serial) InsertSource(serial, {{"C_CONTENT", serial == 3 ? "x" : content}});
    cs().Execute(std::string("create unique index ux_content on ") + kSendTable + " (C_CONTENT)");
    EXPECT_TRUE(engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 3}));
    EXPECT_TRUE(ShownLines().empty());
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 1u) << ::testing::PrintToString(file);
    EXPECT_TRUE(file[0].starts_with("插入" + std::string(kSendTable) + "数据时出错，原因是ORA-00001")) << file[0];
    if (OnPostgres()) EXPECT_NE(file[0].find("DETAIL: Key (c_content)=(" + content + ")"), std::string::npos) << file[0];
}

// The insert was stored but its answer was lost: the existence test keeps it from being stored twice.
TEST_P(CopyFaults, AnInsertThatReachedTheTableIsNotCopiedTwice) {
    if (OnPostgres()) GTEST_SKIP() << "a terminated backend rolls its insert back";
    for (int serial = 1; serial <= 3; ++serial) InsertSource(serial);
    cs().Execute("create table lose_count (n integer)");
    cs().Execute(std::string("create trigger lose_insert after insert on ") + kSendTable +
                 " when new.N_SERIAL = 2 and (select count(*) from lose_count) = 0"
                 " begin insert into lose_count values (1); "
                 "select raise(FAIL, 'ORA-03113: end-of-file on communication channel'); end");
    EXPECT_TRUE(engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(Losses(), 1);
}

TEST_P(CopyFaults, AFailedReconnectionEndsTheCopy) {
    if (OnPostgres()) GTEST_SKIP() << "needs a platform database that can be made unreachable";
    // A platform database in a folder that goes away while the connection is open.
    const std::filesystem::path folder = temp / "platform";
    std::filesystem::create_directories(folder);
    UseHost(testsupport::NewSqliteDatabase(folder / "platform.db"));
    schema::CreatePlatformDatabase(cs(), false);
    schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::SmsSend, kSendTable);
    for (int serial = 1; serial <= 3; ++serial) InsertSource(serial);
    LoseConnectionOn(kSendTable, "new.N_SERIAL = 2", Loss::Always);
    cs().Open();
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(engine::ImportDsTable(context(), ds(), "TSMSSEND", cs(), kSendTable, false, true));
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "直销短信处理线程开始重连客服数据库...");
    EXPECT_TRUE(shown[1].starts_with("直销短信处理线程连接客服数据库失败：")) << shown[1];
}

TEST_P(CopyFaults, ATerminatedProbeConnectionIsBroughtBack) {
    if (!OnPostgres()) GTEST_SKIP() << "terminates a PostgreSQL backend";
    const int64_t pid = ds().Select("select pg_backend_pid()").Row(0)[0].AsInteger();
    db::Connection other(dsDatabase->ConnectionString());
    other.Select("select pg_terminate_backend(:pid)", {{"pid", pid}});
    engine::CheckDsSendColumns(context(), ds());
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].starts_with("直销短信处理线程同直销数据库连接断开：")) << shown[0];
    EXPECT_EQ(shown[1], "直销短信处理线程开始重连直销数据库...");
    EXPECT_EQ(shown[2], "直销短信处理线程连接直销数据库成功！");
    EXPECT_EQ(engine::DsSendColumnFragments().DicBankName, ", vc_dicbankname ");
    EXPECT_EQ(engine::DsSendColumnFragments().BankNo, "");   // unknown until asked again
}

TEST_P(CopyFaults, AProbeWhoseReconnectionFailsGoesOnOnTheUnchangedConnection) {
    if (OnPostgres()) GTEST_SKIP() << "needs a direct-sales database that can be made unreachable";
    const std::filesystem::path folder = temp / "ds";
    std::filesystem::create_directories(folder);
    dsConnection = std::make_unique<db::Connection>(testsupport::NewSqliteDatabase(folder / "ds.db"));
    schema::CreateDirectSalesDatabase(ds());
    db::testing::MarkConnectionBroken(ds());
    std::filesystem::remove_all(folder);
    ShownLines();
    engine::CheckDsSendColumns(context(), ds());
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_TRUE(shown[0].starts_with("直销短信处理线程同直销数据库连接断开：")) << shown[0];
    EXPECT_EQ(shown[1], "直销短信处理线程开始重连直销数据库...");
    EXPECT_TRUE(shown[2].starts_with("直销短信处理线程连接直销数据库失败：")) << shown[2];
    // No further reconnection: each later probe fails with its own line.
    EXPECT_TRUE(shown[3].starts_with("直销短信处理线程获取直销接口是否支持银行别名出错：")) << shown[3];
    EXPECT_FALSE(engine::DsSendColumnsKnown());
    EXPECT_EQ(engine::DsSendColumnFragments().HopeDate, "");
}

INSTANTIATE_ON_ENGINES(CopyFaults);

}  // namespace
}  // namespace copytest
