/*
 * Runs engine::ImportDsTable against a real source database, reached through ds(), and a local
 * one, reached through cs(), and checks which rows arrive, which are refused and what is logged. A
 * test prepares source rows and local state, calls Import, then reads the local table through
 * Local and the messages through FileLines and ShownLines. Reading messages also removes them, so
 * a test has to read or discard what an earlier step left before it counts the lines of the next.
 * Copies of TSMSSEND also depend on what the column probe last learned about the source, which is
 * why a test that swaps in an older structure probes again. The tests are parameterised, and the
 * instantiation at the end runs them on the engines.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "copy/copy_fixture.h"
#include "db/dialect.h"
#include "db/testing.h"
#include "engine/ds_column_probe.h"
#include "engine/ds_table_copy.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/ds_serial_watermark.h"
#include "schema/local_interface_tables.h"
#include "support/sqlite_file.h"

namespace copytest {
namespace {

class TableCopy : public ProbedCopyTest {
protected:
    void SetUp() override {
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the fixture is used.
        ProbedCopyTest::SetUp();
        if (IsSkipped()) return;
        // Discards the lines shown during set-up; otherwise tests that expect no shown lines, or
        // an exact number, would count them too.
        ShownLines();
    }

    // The result tells whether the pass ran through, not whether every row was stored: a row
    // refused for its data leaves it true, while a failed source read gives false. Failures of the
    // local database while copying TSMSSEND are thrown as db::DbError.
    bool Import(const std::string& table, const std::string& local, bool whole = false, bool report = true,
                engine::RefillReport* refill = nullptr) {
        return engine::ImportDsTable(context(), ds(), table, cs(), local, whole, report, {}, refill);
    }

    // The name becomes part of the statement text as it stands, so it has to be a plain table
    // name.
    int64_t Count(const std::string& table) { return Local("select count(*) from " + table).Row(0)[0].AsInteger(); }

    // Sorted, and with repeats kept, so one comparison with a list shows a missing serial, an
    // extra one and one stored twice. The values are 64 bits wide because serials run to ten
    // digits.
    std::vector<int64_t> Serials() {
        std::vector<int64_t> serials;
        const db::Rows rows = Local(std::string("select N_SERIAL from ") + kSendTable + " order by N_SERIAL");
        for (size_t i = 0; i < rows.Count(); ++i) serials.push_back(rows.Row(i)[0].AsInteger());
        return serials;
    }

    // Inserts without replacing: a test that sets the value more than once deletes the old row
    // first. The value is text, so blanks and things that are no number can be stored as well.
    void SetMaxSerial(const std::string& value) {
        cs().Execute("insert into tsms_parameter (c_item, c_value) values ('DsDataMaxSerialNo', :v)", {{"v", value}});
    }
};

TEST_P(TableCopy, AnyOtherTableCopiesNothingAndAnInvalidLocalNameRunsNoStatement) {
    cs().Open();
    ds().Open();
    // Any statement would now fail and be logged.
    db::testing::MarkConnectionBroken(cs());
    db::testing::MarkConnectionBroken(ds());
    // An unknown table name counts as success. With both connections marked broken, the true
    // result and the empty log together show that no statement was tried.
    EXPECT_TRUE(Import("tsms_other", kSendTable));
    EXPECT_TRUE(FileLines().empty());
    // The three known tables in differing case, each with unusable local names such as one with a
    // blank, a semicolon, a hyphen or characters outside ASCII. The name is checked before any
    // database work, so the one logged line is about the name and not about a lost connection.
    for (const char* table : {"TSMSSEND", "tbusinflag", "TDictionary"})
        for (const char* local : {"", "tsmssend1 x", "t;delete from tsms_parameter", "本地表", "t-1"}) {
            EXPECT_FALSE(Import(table, local)) << table << " into " << local;
            const std::vector<std::string> lines = FileLines();
            ASSERT_EQ(lines.size(), 1u) << local;
            EXPECT_NE(lines[0].find(local), std::string::npos) << lines[0];
            EXPECT_TRUE(ShownLines().empty());
        }
}

// A question of the probe without an answer: the copy would store the record without
// that column's data, so it reads and writes nothing until the probe knows every column.
TEST_P(TableCopy, NothingIsCopiedWhileAColumnOfTheSourceIsUnknown) {
    InsertSource(1);
    ds().Open();
    db::testing::MarkConnectionBroken(ds());
    engine::CheckDsSendColumns(context(), ds());   // probe 1 loses its connection and reconnects
    // Without this precondition the false result below could have another cause than the unknown
    // column.
    ASSERT_FALSE(engine::DsSendColumnsKnown());
    // The probe's own lines about the lost connection are dropped here, so that the empty logs
    // below speak of the copy alone.
    ShownLines();
    FileLines();
    EXPECT_FALSE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Count(kSendTable), 0);
    EXPECT_TRUE(ShownLines().empty());
    EXPECT_TRUE(FileLines().empty());
    // The probe now gets its answer over the restored connection, and the same call copies the row
    // that had to wait: the refused pass lost nothing.
    engine::RetryDsSendColumns(context(), ds());
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Serials(), std::vector<int64_t>{1});
}

TEST_P(TableCopy, DictionaryIsFilteredUnlessWholeAndRefilled) {
    schema::InsertDirectSalesDemoData(ds(), 0);
    const int64_t all = ds().Select("select count(*) from tdictionary").Row(0)[0].AsInteger();
    const int64_t keys = ds().Select("select count(*) from tdictionary where l_keyno in (1003, 1013)").Row(0)[0].AsInteger();
    // The demo data has to hold other keys too, or the filtered and the whole copy would give the
    // same count.
    ASSERT_LT(keys, all);
    // A row with a key outside the filter: the count after the import only fits if the refill
    // emptied the table before inserting.
    cs().Execute(std::string("insert into ") + kDictTable + " (L_KEYNO, C_KEYVALUE) values (9, 'stale')");
    EXPECT_TRUE(Import("tdictionary", kDictTable));
    EXPECT_EQ(Count(kDictTable), keys);
    EXPECT_EQ(Local(std::string("select count(*) from ") + kDictTable + " where L_KEYNO not in (1003, 1013)").Row(0)[0].AsInteger(), 0);
    // With whole set the key filter is dropped. The count equals all and not all plus keys,
    // because this refill replaces the rows of the previous one.
    EXPECT_TRUE(Import("TDictionary", kDictTable, true));
    EXPECT_EQ(Count(kDictTable), all);
    const db::Rows row = Local(std::string("select C_CAPTION, C_MODIFY from ") + kDictTable +
                               " where L_KEYNO = 1003 and C_KEYVALUE = '4'");
    ASSERT_EQ(row.Count(), 1u);
    EXPECT_EQ(row.Row(0)[0].AsString(), "港澳居民来往内地通行证");
    EXPECT_TRUE(FileLines().empty());
}

TEST_P(TableCopy, BusinessFlagsAreCopiedAndADuplicateKeyOrAValueTooLongIsLoggedAndSkipped) {
    schema::InsertDirectSalesDemoData(ds(), 0);
    // The added rows to be refused carry flags 2 and 3, and the one to be copied carries flag 1,
    // so the source query below can pick the expected rows by C_FLAG. Code 022 clashes although
    // its flag differs, so the flag does not make a row distinct.
    ds().Execute("insert into TBUSINFLAG (C_FLAG, C_REQCODE, VC_REQNAME) values ('2', '022', '申购（重复）')");
    ds().Execute("insert into TBUSINFLAG (C_FLAG, C_REQCODE, VC_REQNAME) values ('1', '098', '快速过户')");
    // Eleven characters, 22 bytes of GBK over VARCHAR2(20).
    ds().Execute("insert into TBUSINFLAG (C_FLAG, C_REQCODE, VC_REQNAME) values ('3', '099', '申申申申申申申申申申申')");
    engine::RefillReport report;
    EXPECT_TRUE(Import("TBUSINFLAG", kBusinTable, false, true, &report));
    // Refused rows are counted apart from a failure of the refill: two rows are left out, yet the
    // import returns true and Failure stays empty.
    EXPECT_EQ(report.RefusedRows, 2);
    EXPECT_EQ(report.Failure, "");
    const std::string columns = "C_FLAG, C_REQCODE, C_CFMCODE, C_INTERFACEREQCODE, C_INTERFACECFMCODE, VC_REQNAME, VC_CFMNAME";
    const db::Rows local = Local("select " + columns + " from " + kBusinTable + " order by C_REQCODE");
    const db::Rows source = ds().Select("select " + columns + " from TBUSINFLAG where C_FLAG = '1' order by C_REQCODE");
    ASSERT_EQ(local.Count(), source.Count());
    for (size_t i = 0; i < local.Count(); ++i)
        for (size_t c = 0; c < 7; ++c) EXPECT_EQ(local.Row(i)[c].AsString(), source.Row(i)[c].AsString()) << i << "," << c;
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(AnyHolds(lines, "插入TBUSINFLAG数据时出错，原因是ORA-00001"));
    EXPECT_TRUE(AnyHolds(lines, "插入TBUSINFLAG数据时出错，原因是ORA-12899: value too large for column \"TBUSINFLAG7_DBSET\"."
                                "\"VC_REQNAME\" (actual: 22, maximum: 20)，sql是：insert into  " + std::string(kBusinTable) +
                                "\r(C_FLAG, C_REQCODE,"));
    // Both refusals, whatever their reason, carry the insert statement, with a carriage return as
    // its line break.
    for (const std::string& line : lines)
        EXPECT_NE(line.find("，sql是：insert into  " + std::string(kBusinTable) + "\r(C_FLAG, C_REQCODE,"), std::string::npos)
            << line;
}

TEST_P(TableCopy, NewRowsAreThoseAboveTheLastSerialTaken) {
    for (int serial = 1; serial <= 5; ++serial) InsertSource(serial);
    // The stored serial is an exclusive lower bound, and white space around it is ignored: " 3 "
    // gives 4 and 5, a value of 5 gives nothing and still succeeds. With no parameter row the copy
    // starts from the beginning.
    struct Case {
        const char* stored;   // nullptr: no parameter row
        std::vector<int64_t> copied;
    } cases[] = {
        {nullptr, {1, 2, 3, 4, 5}},
        {" 3 ", {4, 5}},
        {"\t2\r\n", {3, 4, 5}},
        {"5", {}},
    };
    for (const Case& c : cases) {
        // Both have to go between cases: rows left in the local table would stay in the list of
        // serials, and an old parameter row would stand beside the new one.
        cs().Execute(std::string("delete from ") + kSendTable);
        cs().Execute("delete from tsms_parameter");
        if (c.stored) SetMaxSerial(c.stored);
        EXPECT_TRUE(Import("tsmssend", kSendTable)) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(Serials(), c.copied) << (c.stored ? c.stored : "absent");
    }
    EXPECT_TRUE(FileLines().empty());
}

TEST_P(TableCopy, ALastSerialThatIsNoWholeNumberReachesTheCaller) {
    InsertSource(1);
    // An absent parameter means a start from the beginning, but one that is present and unreadable
    // must not be taken for that. 2.5 is not rounded, and the last value, with twenty digits, is
    // beyond a 64-bit integer, whose maximum is 9223372036854775807.
    for (const char* stored : {"abc", "2.5", "", "99999999999999999999"}) {
        cs().Execute("delete from tsms_parameter");
        SetMaxSerial(stored);
        // The error is thrown to the caller instead of being logged and turned into false.
        EXPECT_THROW(Import("TSMSSEND", kSendTable), db::DbError) << stored;
    }
    EXPECT_TRUE(Serials().empty());
}

// N_SERIAL is numeric(10,0): a serial above 2^31 settles and the next pass reads on above it.
TEST_P(TableCopy, SerialsAboveTwoToTheThirtyOneAreCopiedPassAfterPass) {
    // With a margin of 0 the settled serial can move right up to the highest one copied; the
    // expected 9999999998 below depends on it.
    cs().Execute("insert into tsms_parameter (c_item, c_value) values ('DsDataMaxSerialMargin', '0')");
    // 2147483647 is the last value a signed 32-bit integer holds, 3000000000 is past it, and
    // 9999999998 is past the unsigned 32-bit range as well.
    for (const int64_t serial : {int64_t(2147483647), int64_t(3000000000), int64_t(9999999998)}) InsertSource(serial);
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    // Import does not move the stored serial itself, so the test advances it between the two
    // passes.
    schema::AdvanceSettledSerial(cs(), kSendTable, schema::SettledSerial(cs()), std::time(nullptr));
    EXPECT_EQ(schema::SettledSerial(cs()), 9999999998);
    // The highest serial that ten digits allow, one above the settled value, so the second pass
    // has exactly this row to bring.
    InsertSource(9999999999);
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{2147483647, 3000000000, 9999999998, 9999999999}));
    EXPECT_TRUE(FileLines().empty());
}

// A text that no engine can carry whole is refused for its own row on both engines alike,
// logged with its serial, and the other rows are copied. The direct-sales database is an
// SQLite file, the one engine that stores such texts.
TEST_P(TableCopy, ATextWithANulByteOrNotInUtf8IsRefusedForItsOwnRow) {
    dsConnection = std::make_unique<db::Connection>(testsupport::NewSqliteDatabase(temp / "ds-texts.db"));
    schema::CreateDirectSalesDatabase(ds());
    struct Case {
        const char* value;   // an SQLite expression
        const char* reason;
    } cases[] = {
        {"'138' || char(0) || '00000000'", "The text given for :C_MOBILE holds a NUL byte"},
        {"cast(x'313338ff3030' as text)", "The text given for :C_MOBILE is not valid UTF-8"},
        {"cast(x'3133c0af' as text)", "The text given for :C_MOBILE is not valid UTF-8"},   // an overlong '/'
    };
    // Each case moves on by ten, giving serials 1 to 3, 11 to 13 and 21 to 23. A refusal this
    // thread has already written in full would only be counted, and the last two cases share the
    // same reason.
    int64_t refused = 2;
    for (const Case& c : cases) {
        ds().Execute("delete from TSMSSEND");
        cs().Execute(std::string("delete from ") + kSendTable);
        // The row to be refused stands between two good ones, so the result shows that the copy
        // carries on after it.
        for (const int64_t serial : {refused - 1, refused, refused + 1}) InsertSource(serial, {{"C_MOBILE", "13800000000"}});
        ds().Execute(std::string("update TSMSSEND set C_MOBILE = ") + c.value + " where N_SERIAL = :n", {{"n", refused}});
        EXPECT_TRUE(Import("TSMSSEND", kSendTable)) << c.value;
        EXPECT_EQ(Serials(), (std::vector<int64_t>{refused - 1, refused + 1})) << c.value;
        const std::vector<std::string> lines = FileLines();
        ASSERT_EQ(lines.size(), 1u) << c.value;
        EXPECT_TRUE(lines[0].starts_with("插入" + std::string(kSendTable) + "数据时出错，原因是" + c.reason)) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("，N_SERIAL是" + std::to_string(refused))) << lines[0];
        refused += 10;
    }
}

// Within the margin every pass offers a refused row again: its refusal is written in full
// once in a thread's life, and after that one line a pass counts the rows still refused.
TEST_P(TableCopy, ARefusedRowIsLoggedInFullOnceInAThreadThenCountedAtEachPass) {
    std::string tooLong;
    for (int i = 0; i < 100; ++i) tooLong += "长";
    // Serials 2 and 4 get the text that is too long and are refused at each pass; 1 and 3 are
    // copied by the first pass and held from then on.
    for (int serial = 1; serial <= 4; ++serial) InsertSource(serial, {{"C_CONTENT", serial % 2 ? "x" : tooLong}});
    const auto threePasses = [&] {
        std::vector<std::string> lines;
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(Import("TSMSSEND", kSendTable));
            // A full line is cut before its reason, which leaves a fixed text to compare. The
            // counting line does not contain the separator, so find gives npos and substr keeps
            // the whole line.
            for (const std::string& line : FileLines()) lines.push_back(line.substr(0, line.find("，原因是")));
        }
        return lines;
    };
    const std::string full = "插入" + std::string(kSendTable) + "数据时出错";
    const std::string counted = "插入" + std::string(kSendTable) + "数据时仍有2行因数据被拒绝，每行的原因已在首次被拒绝时记录";
    // The first pass writes one full line each for serials 2 and 4; the second and third write one
    // counting line each, four lines in all.
    EXPECT_EQ(threePasses(), (std::vector<std::string>{full, full, counted, counted}));
    std::vector<std::string> inAnotherThread;
    // A new thread has no memory of earlier refusals, so it starts with full lines again. It is
    // joined at once because it uses the same connections as the test and fills a vector the test
    // reads next.
    std::thread([&] { inAnotherThread = threePasses(); }).join();
    EXPECT_EQ(inAnotherThread, (std::vector<std::string>{full, full, counted, counted}));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 3}));
}

// Inside the margin a pass offers only the serials the local table lacks: once it holds
// them all no source row is read whole (a source statement that would fail shows it), and
// a late row below those copied is found and read.
TEST_P(TableCopy, APassReadsWholeRowsOnlyForTheSerialsTheLocalTableLacks) {
    // Serial 3 is left out, so that it can arrive later below the highest serial copied.
    for (const int serial : {1, 2, 4}) InsertSource(serial);
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    ds().Execute("alter table TSMSSEND drop column F_INTEREST");   // the whole rows' statement fails from now on
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_TRUE(FileLines().empty());
    InsertSource(3);
    // Serial 3 is lacking now, so the statement for whole rows has to run, and it fails on the
    // dropped column. That failure is the sign that the gap was noticed.
    EXPECT_FALSE(Import("TSMSSEND", kSendTable));
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 2u) << ::testing::PrintToString(file);
    EXPECT_TRUE(file[0].starts_with("直销短信处理线程从直销库获取tsmssend数据时出错: ")) << file[0];
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 4}));
}

// Two rows copied that the source no longer has stand for two late rows with the same
// count, sum and highest serial: the late rows are still found and copied.
TEST_P(TableCopy, LateRowsAreCopiedWhereRowsTheSourceNoLongerHasAddUpToTheSame) {
    // The local table will hold 1, 2, 5 and 6, and the source afterwards 1, 3, 4 and 6. Both have
    // count 4, sum 14 and highest serial 6, so comparing such totals would find nothing to copy.
    for (const int serial : {1, 2, 5, 6}) InsertSource(serial);
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    ds().Execute("delete from TSMSSEND where N_SERIAL in (2, 5)");
    for (const int serial : {3, 4}) InsertSource(serial);
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    // 2 and 5 stay: the copy adds rows and does not delete those that have gone from the source.
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(FileLines().empty());
}

// Pages of serials set beside the rows the local table holds: every row lacking is copied,
// those held are left as they are, across page boundaries.
TEST_P(TableCopy, RowsOverManyPagesAreCopiedAroundTheRowsHeld) {
    constexpr int kRows = 2600;
    {
        // One transaction for all the inserts spares a commit for each of the 2600 rows.
        db::Transaction source(ds());
        for (int serial = 1; serial <= kRows; ++serial) InsertSource(serial);
        source.Commit();
    }
    // Rows already held at both ends, on either side of 1000 and at 2000. Their content differs
    // from the source, so an overwritten row would be noticed.
    for (const int held : {1, 2, 999, 1000, 1001, 2000, 2600})
        cs().Execute(std::string("insert into ") + kSendTable +
                         " (N_SERIAL, C_CONTENT, C_STATUS, C_SYSNAME) values (:n, 'held', '0', 'CENTER')",
                     {{"n", held}});
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    const std::vector<int64_t> serials = Serials();
    ASSERT_EQ(serials.size(), size_t(kRows));
    for (int i = 0; i < kRows; ++i) ASSERT_EQ(serials[size_t(i)], i + 1);
    // All seven still have their own content, so they were neither updated nor replaced.
    EXPECT_EQ(Local(std::string("select count(*) from ") + kSendTable + " where C_CONTENT = 'held'").Row(0)[0].AsInteger(), 7);
    EXPECT_TRUE(FileLines().empty());
}

TEST_P(TableCopy, RowsTheLocalTableHoldsAreSkippedAndNeverUpdated) {
    for (int serial = 1; serial <= 4; ++serial) InsertSource(serial, {{"VC_ACCONAME", "张伟"}});
    // The held row differs from source row 2 in its content and account name, so any update would
    // show in the two values read below.
    cs().Execute(std::string("insert into ") + kSendTable +
                 " (N_SERIAL, C_CONTENT, C_STATUS, C_SYSNAME, VC_ACCONAME) values (2, '旧', '1', 'BRANCH', '旧名')");
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3, 4}));
    const db::Rows kept = Local(std::string("select C_CONTENT, VC_ACCONAME from ") + kSendTable + " where N_SERIAL = 2");
    EXPECT_EQ(kept.Row(0)[0].AsString(), "旧");
    EXPECT_EQ(kept.Row(0)[1].AsString(), "旧名");
    // The next pass offers the same rows again and adds nothing.
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3, 4}));
    // Copying leaves no settled serial behind; storing one is a separate step for the caller.
    EXPECT_EQ(Local("select c_value from tsms_parameter where c_item = 'DsDataMaxSerialNo'").Count(), 0u);
    EXPECT_TRUE(FileLines().empty());
}

// A serial the source holds twice in a row: the existence test of the second finds the
// first once it is stored, however far ahead the tests run.
TEST_P(TableCopy, ASerialOfferedTwiceIsStoredOnce) {
    // The source table is rebuilt from the definition of the local one, which accepts the same
    // N_SERIAL more than once. For the same reason no key of the local table would stop a second
    // copy: the existence test alone has to.
    db::TableDef unkeyed = schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, "TSMSSEND").table;
    ds().Execute("drop table TSMSSEND");
    ds().Execute(ds().dialect().CreateTable(unkeyed));
    for (const int serial : {1, 2, 3, 3, 4, 4, 5}) InsertSource(serial, {{"C_SYSNAME", serial % 2 ? "CENTER" : "BRANCH"}});
    // Serial 4 is now offered three times, the last with another C_SYSNAME, and is still stored
    // once. The empty log shows that a repeat is skipped silently, not treated as a refusal.
    InsertSource(4, {{"C_SYSNAME", "CENTER"}});
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(FileLines().empty());
}

// The copy relaxes the commits of its own session while it inserts, and makes them durable
// again on every way out, an existence test that fails included.
TEST_P(TableCopy, CommitsAreRelaxedForTheCopyAloneAndDurableAgainAfterIt) {
    std::string settingSql = "pragma synchronous";
    std::string durable = "2";   // full
    if (OnPostgres()) {
        // The test server never waits for the disk; this database makes its sessions wait.
        const std::string database = Local("select current_database()").Row(0)[0].AsString();
        // A setting made on the database applies to sessions opened later, so the connection is
        // closed and the next statement runs in a new session.
        cs().Execute("alter database " + database + " set synchronous_commit = on");
        cs().Close();
        settingSql = "show synchronous_commit";
        durable = "on";
        cs().Execute("create table commit_seen (c_setting varchar(10))");
        // The setting during the copy cannot be seen from outside, since it is back to durable
        // when Import returns. This trigger notes the value in force at the moment a row is
        // inserted.
        cs().Execute("create function note_commit_setting() returns trigger language plpgsql as $$ begin "
                     "insert into commit_seen values (current_setting('synchronous_commit')); return new; end $$");
        cs().Execute(std::string("create trigger note_commit_setting before insert on ") + kSendTable +
                     " for each row execute function note_commit_setting()");
    }
    const auto setting = [&] { return Local(settingSql).Row(0)[0].AsString(); };
    // The session has to start durable, or finding it durable afterwards would prove nothing.
    ASSERT_EQ(setting(), durable);
    InsertSource(1);
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    EXPECT_EQ(Serials(), (std::vector<int64_t>{1}));
    EXPECT_EQ(setting(), durable);
    if (OnPostgres()) {
        const db::Rows seen = Local("select c_setting from commit_seen");
        // One source row means one insert and so one note from the trigger.
        ASSERT_EQ(seen.Count(), 1u);
        EXPECT_EQ(seen.Row(0)[0].AsString(), "off");
    }

    // Without the local table the existence test fails. The error reaches the caller, and the
    // setting must have been restored on the way.
    cs().Execute(std::string("drop table ") + kSendTable);
    EXPECT_THROW(Import("TSMSSEND", kSendTable), db::DbError);
    EXPECT_EQ(setting(), durable);
}

TEST_P(TableCopy, ValuesAreCopiedAsTheyStandWithNullsAndRounding) {
    // Amounts are rounded to the scale of their column: 1234.5678 becomes 1234.57, -0.004 becomes
    // 0 and 0.123456 becomes 0.1235. 10.005001 lies just above the half, so its step up to 10.01
    // does not hang on how 10.005 is represented in binary.
    InsertSource(1, {{"C_MOBILE", "13812345678"},
                     {"VC_ACCONAME", "O'Brien 欧'阳"},
                     {"C_BUSINFLAG", "022"},
                     {"EN_BALANCE", 1234.5678},
                     {"EN_SHARE", -0.004},
                     {"EN_DISCOUNT", 0.123456},
                     {"EN_NAV", "1.0234"},
                     {"F_REPAYCAPITAL", 10.005001},
                     {"F_INTEREST", 7.0},
                     {"VC_HOPEDATE", "20120630"}});
    InsertSource(2);   // every optional value null
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    const db::Rows rows = Local(std::string("select C_MOBILE, VC_ACCONAME, C_BUSINFLAG, EN_BALANCE, EN_SHARE, EN_DISCOUNT, ") +
                                "EN_NAV, F_REPAYCAPITAL, F_INTEREST, vc_hopedate, EN_SCALBALANCE1, VC_EMAIL from " +
                                kSendTable + " order by N_SERIAL");
    ASSERT_EQ(rows.Count(), 2u);
    const auto& full = rows.Row(0);
    EXPECT_EQ(full[0].AsString(), "13812345678");
    EXPECT_EQ(full[1].AsString(), "O'Brien 欧'阳");
    EXPECT_EQ(full[2].AsString(), "022");
    EXPECT_DOUBLE_EQ(full[3].AsFloat(), 1234.57);
    EXPECT_DOUBLE_EQ(full[4].AsFloat(), 0);
    EXPECT_DOUBLE_EQ(full[5].AsFloat(), 0.1235);
    EXPECT_EQ(full[6].AsString(), "1.0234");
    EXPECT_DOUBLE_EQ(full[7].AsFloat(), 10.01);
    EXPECT_DOUBLE_EQ(full[8].AsFloat(), 7);
    EXPECT_EQ(full[9].AsString(), "20120630");
    const auto& empty = rows.Row(1);
    for (size_t c : {0, 1, 2, 6, 9, 11}) EXPECT_EQ(empty[c].AsString(), "") << c;
    // A null amount is stored as a real 0, not as null, so both the null flag and the value are
    // checked.
    for (size_t c : {3, 4, 5, 7, 8, 10}) {
        EXPECT_FALSE(empty[c].IsNull()) << c;
        EXPECT_DOUBLE_EQ(empty[c].AsFloat(), 0) << c;
    }
}

TEST_P(TableCopy, AnOldStructureGivesEmptyTextsAndZeroAmounts) {
    // The connection is closed before its database object is replaced, so that it does not outlive
    // the database it belongs to.
    dsConnection.reset();
    dsDatabase = GetParam().createDatabase();
    dsConnection = std::make_unique<db::Connection>(dsDatabase->ConnectionString());
    schema::CreateDirectSalesDatabase(ds(), {schema::OptionalSendColumns(), {}});
    // What the probe knew belonged to the previous source. It has to look again, or the copy would
    // name columns this structure lacks.
    engine::CheckDsSendColumns(context(), ds());
    InsertSource(1, {{"VC_ACCONAME", "李娜"}});
    EXPECT_TRUE(Import("TSMSSEND", kSendTable));
    const db::Rows rows = Local(std::string("select VC_ACCONAME, C_BANKNO, EN_NAV, VC_IDENTITYNO, vc_hopedate, ") +
                                "F_REPAYCAPITAL, F_PAYREALBALANCE, F_INTEREST, C_SYSTARTDATE from " + kSendTable);
    ASSERT_EQ(rows.Count(), 1u);
    EXPECT_EQ(rows.Row(0)[0].AsString(), "李娜");
    // Columns the source lacks are filled like nulls: the texts read as empty here and the amounts
    // below as 0.
    for (size_t c : {1, 2, 3, 4, 8}) EXPECT_EQ(rows.Row(0)[c].AsString(), "") << c;
    for (size_t c : {5, 6, 7}) EXPECT_DOUBLE_EQ(rows.Row(0)[c].AsFloat(), 0) << c;
    EXPECT_TRUE(ShownLines().empty());
}

// The database layer refuses a value that its local column cannot hold, with the
// database's message, on both engines alike and also in a local table that this process
// did not create: the row is logged with its statement and skipped, the next follows.
TEST_P(TableCopy, ARowWhoseValueItsLocalColumnRefusesIsLoggedAndTheNextFollows) {
    std::string name;
    for (int i = 0; i < 31; ++i) name += "名";   // 31 characters, 62 bytes of GBK over VARCHAR2(60)
    // A direct-sales column wider than the local one: the server engine would refuse the
    // amount in the source already.
    if (OnPostgres()) ds().Execute("alter table TSMSSEND alter column EN_DISCOUNT type numeric");
    // Created directly from the schema definition and not by the fixture, to stand for a table
    // made by someone else.
    const std::string madeElsewhere = "tsmssend8_DBSet";
    cs().Execute(cs().dialect().CreateTable(schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, madeElsewhere).table));
    // The account name is 31 characters, 62 bytes against 60, and the bank name 26 characters, 52
    // bytes against 50. The amount 9.99996 becomes 10.0000 at four decimals, one digit more before
    // the point than the column takes.
    struct Case {
        std::string local;
        db::Params value;
        std::string reason;
    } cases[] = {
        {kSendTable, {{"VC_ACCONAME", name}},
         "ORA-12899: value too large for column \"TSMSSEND7_DBSET\".\"VC_ACCONAME\" (actual: 62, maximum: 60)"},
        {kSendTable, {{"EN_DISCOUNT", 9.99996}}, "ORA-01438: value larger than specified precision allowed for this column"},
        {madeElsewhere, {{"VC_DICBANKNAME", "中国工商银行股份有限公司北京市分行营业部第二十九支行"}},
         "ORA-12899: value too large for column \"TSMSSEND8_DBSET\".\"VC_DICBANKNAME\" (actual: 52, maximum: 50)"},
    };
    for (const Case& c : cases) {
        // Serials 1 to 3 are used again in each case, so the source is emptied here and the local
        // table at the end of the loop; rows left there would be skipped as already held.
        ds().Execute("delete from TSMSSEND");
        InsertSource(1);
        InsertSource(2, c.value);
        InsertSource(3);
        EXPECT_TRUE(Import("TSMSSEND", c.local)) << c.reason;
        const db::Rows serials = Local("select N_SERIAL from " + c.local + " order by N_SERIAL");
        ASSERT_EQ(serials.Count(), 2u) << c.reason;
        EXPECT_EQ(serials.Row(0)[0].AsInteger(), 1);
        EXPECT_EQ(serials.Row(1)[0].AsInteger(), 3);
        const std::vector<std::string> lines = FileLines();
        ASSERT_EQ(lines.size(), 1u) << c.reason;
        EXPECT_TRUE(lines[0].starts_with("插入" + c.local + "数据时出错，原因是" + c.reason + "，sql是：insert into  " + c.local +
                                         "\r(N_SERIAL, C_MOBILE,"))
            << lines[0];
        // The logged statement shows parameter names such as :N_SERIAL, not the values of the row.
        EXPECT_NE(lines[0].find("F_INTEREST, vc_hopedate)\rvalues \r(:N_SERIAL,"), std::string::npos) << lines[0];
        EXPECT_TRUE(ShownLines().empty());
        cs().Execute("delete from " + c.local);
    }
}

TEST_P(TableCopy, AFailedSendSourceReadIsReportedOnlyWhenAsked) {
    // Present by the probe but missing in the table: the statement fails.
    ds().Execute("alter table TSMSSEND drop column F_INTEREST");
    InsertSource(1);
    // With report off the failure is known only by the false result: neither log gets a line.
    EXPECT_FALSE(Import("TSMSSEND", kSendTable, false, false));
    EXPECT_TRUE(FileLines().empty());
    EXPECT_TRUE(ShownLines().empty());
    EXPECT_FALSE(Import("TSMSSEND", kSendTable, false, true));
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("直销短信处理线程从直销库获取tsmssend数据时出错: ")) << shown[0];
    const std::vector<std::string> file = FileLines();
    // The screen gets the message alone; the file gets the same message followed by the statement
    // that failed.
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0], shown[0]);
    EXPECT_TRUE(file[1].starts_with("select \rN_SERIAL, C_MOBILE, C_CONTENT,")) << file[1];
    EXPECT_NE(file[1].find(", f_repaycapital, f_payrealbalance, c_systartdate, c_syenddate, f_interest \r, VC_HOPEDATE "
                           "\rfrom tsmssend \rwhere N_SERIAL > :after and N_SERIAL <= :upto\rorder by N_SERIAL"),
              std::string::npos)
        << file[1];
    EXPECT_TRUE(Serials().empty());
}

TEST_P(TableCopy, ALostSourceConnectionReconnectsWithLinesOnlyWhenAsked) {
    InsertSource(1);
    // The same loss twice, first silent and then reported. The connection is broken anew each time
    // because the pass before has restored it.
    for (bool report : {false, true}) {
        ds().Open();
        db::testing::MarkConnectionBroken(ds());
        // The pass that meets the loss reconnects but still returns false; it does not read again
        // itself, and the row is left for the next pass.
        EXPECT_FALSE(Import("TSMSSEND", kSendTable, false, report));
        const std::vector<std::string> shown = ShownLines();
        if (!report) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 3u);
            EXPECT_TRUE(shown[0].starts_with("直销短信处理线程同直销数据库连接断开：ORA-03114")) << shown[0];
            EXPECT_EQ(shown[1], "直销短信处理线程开始重连直销数据库...");
            EXPECT_EQ(shown[2], "直销短信处理线程连接直销数据库成功！");
        }
        // Brought back: the next pass copies.
        EXPECT_TRUE(Import("TSMSSEND", kSendTable, false, report));
        EXPECT_EQ(Serials(), (std::vector<int64_t>{1}));
        // Emptied so that the second round has a row to copy again.
        cs().Execute(std::string("delete from ") + kSendTable);
    }
}

// The source is read before the local copy is touched: a read that fails leaves the old
// rows in place and says why.
TEST_P(TableCopy, ARefillWhoseSourceFailsKeepsTheOldCopy) {
    schema::InsertDirectSalesDemoData(ds(), 0);
    // Both tables are filled first, so that there is an old copy which a failed refill could lose.
    ASSERT_TRUE(Import("TBUSINFLAG", kBusinTable));
    ASSERT_TRUE(Import("TDICTIONARY", kDictTable));
    const int64_t businRows = Count(kBusinTable), dictRows = Count(kDictTable);
    ASSERT_GT(businRows, 0);
    ASSERT_GT(dictRows, 0);
    ds().Execute("drop table TBUSINFLAG");
    ds().Execute("drop table TDICTIONARY");
    engine::RefillReport report;
    // Reporting is off, yet a failed refill of the business flags is shown, written to the file
    // and handed back in Failure. The dictionary below, called the same way, only writes one line
    // to the file.
    EXPECT_FALSE(Import("tbusinflag", kBusinTable, false, false, &report));
    EXPECT_EQ(Count(kBusinTable), businRows);
    EXPECT_TRUE(report.Failure.starts_with("从直销库导入tbusinflag数据时出错，原因是ORA-00942")) << report.Failure;
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("从直销库导入tbusinflag数据时出错，原因是ORA-00942")) << shown[0];
    EXPECT_TRUE(shown[0].ends_with("，sql是：select C_FLAG, C_REQCODE, C_CFMCODE, C_INTERFACEREQCODE, "
                                   "C_INTERFACECFMCODE, VC_REQNAME, VC_CFMNAME from tbusinflag"));
    // The file receives the shown line twice.
    EXPECT_EQ(FileLines(), (std::vector<std::string>{shown[0], shown[0]}));

    EXPECT_FALSE(Import("tdictionary", kDictTable, false, false));
    EXPECT_EQ(Count(kDictTable), dictRows);
    EXPECT_TRUE(ShownLines().empty());
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_TRUE(file[0].starts_with("从直销库导入tdictionary数据时出错，原因是ORA-00942")) << file[0];
}

TEST_P(TableCopy, ARefillThatCannotEmptyItsTableTouchesNothing) {
    schema::InsertDirectSalesDemoData(ds(), 0);
    // The name is well formed, so it passes the name check, but no such table exists: the refill
    // stops at the statement that empties it.
    EXPECT_FALSE(Import("TBUSINFLAG", "tbusinflag9_DBSet"));
    const std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_TRUE(file[0].starts_with("删除表tbusinflag9_DBSet数据时出错，原因是ORA-00942")) << file[0];
    // The expected text comes from the dialect, since engines can differ in how a table is
    // emptied.
    EXPECT_TRUE(file[0].ends_with("，sql是：" + cs().dialect().TruncateTable("tbusinflag9_DBSet"))) << file[0];
    EXPECT_TRUE(ShownLines().empty());
}

INSTANTIATE_ON_ENGINES(TableCopy);

}  // namespace
}  // namespace copytest
