/*
 * Runs two stored procedures, one returning source records and one returning messages, against a
 * seeded database on the engines the suite is instantiated for. A test hands a condition fragment
 * to Open, which passes it as p_where on a fresh connection, and then compares a column of the
 * returned rows with the serials or captions expected. Refused fragments and missing tables are
 * judged by the start of the error text. For the locking tests, HeldSearch keeps a statement open
 * on its own thread while the test thread writes. There the order matters: wait until the search
 * is inside, act, release it, then ask for its outcome.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "db/db_error.h"
#include "db/stored_proc.h"
#include "query/query_fixture.h"
#include "schema/synonym_table.h"

using querytest::ColumnOf;

namespace {

// Starts with a space and ends with a line break, so it can be joined to other fragments; the
// procedures have to accept the "\r\n" between conditions. The bound is inclusive from midnight.
constexpr char kBegin[] = " and d_createdate >= to_date('2019-02-28','yyyy-mm-dd')\r\n";
// The time of day is written out because a bare date would mean midnight and cut off all but the
// first instant of 1 March.
constexpr char kEnd[] = " and d_createdate <= to_date('2019-03-01 23:59:59','yyyy-mm-dd hh24:mi:ss')\r\n";

class QueryProceduresTest : public querytest::QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be asked for
        // again here; otherwise the scenario would be added on an engine that is not being tested.
        if (IsSkipped()) return;
        AddScenario();
    }

    // Opens the procedure as the window's search thread does, on a connection of its own.
    db::Rows Open(const std::string& procedure, const std::string& where) {
        db::Connection connection(ConnectionString());
        db::StoredProc proc(&connection);
        proc.SetProcedureName(procedure);
        proc.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, 4000, where);
        proc.Open();
        return proc.AllRows();
    }
    db::Rows Records(const std::string& where) { return Open("pkg_sms_ds.get_veltodata", where); }
    db::Rows Messages(const std::string& where) { return Open("pkg_sms_ds.get_dssenddata", where); }
};

TEST_P(QueryProceduresTest, SourceRecordsAreNarrowedByCreationDateAndGenerationStatus) {
    struct Case {
        std::string where;
        std::vector<std::string> serials;
    };
    const std::string dates = std::string(kBegin) + kEnd;
    // Serial 1 lies before the lower bound and serial 4 after the upper one, so both bounds
    // together leave 2, 3, 5 and 6. Status '1' then keeps 2 and 6, and '0' keeps 3 and 5. In the
    // last case a status other than '1' leaves 3 and 5, and n_serial<5 drops 5; it also shows that
    // no space is needed between a closing quote and the next "and".
    const Case cases[] = {
        {"", {"1", "2", "3", "4", "5", "6"}},
        {dates, {"2", "3", "5", "6"}},
        {kBegin, {"2", "3", "4", "5", "6"}},
        {kEnd, {"1", "2", "3", "5", "6"}},
        {dates + " and nvl(c_createstatus,'0') = '1'", {"2", "6"}},
        {dates + " and nvl(c_createstatus,'0') = '0'", {"3", "5"}},
        {" and n_serial = 4", {"4"}},
        // The same forms in other letter cases, spacing and operators.
        {" AND D_CREATEDATE > TO_DATE('2019-03-01 08:00:00','YYYY-MM-DD HH24:MI:SS') and n_serial != 3", {"4", "5"}},
        {"\n\tand nvl( C_CreateStatus , '0' )<>'1'and n_serial<5", {"3"}},
    };
    // The serials are compared as whole vectors, so a missing, extra or repeated record fails the
    // case. The fragment is printed to tell which one it was.
    for (const Case& c : cases) EXPECT_EQ(ColumnOf(Records(c.where), "n_serial"), c.serials) << c.where;
}

TEST_P(QueryProceduresTest, SourceRecordsCarryTheirStatusDateAndIdentityCaption) {
    // Keeps the six scenario records, so position i in the lists below belongs to serial i + 1.
    const db::Rows rows = Records(" and n_serial < 7");
    EXPECT_EQ(ColumnOf(rows, "c_createstatus"),
              (std::vector<std::string>{"已生成", "已生成", "未生成", "已生成", "未生成", "已生成"}));
    // Position 1 is serial 2, which stands exactly on the inclusive lower bound of kBegin. The
    // midnight time has to be shown too, not dropped from the text.
    EXPECT_EQ(ColumnOf(rows, "d_createdate")[1], "2019-02-28 00:00:00");
    // Type 9 is not in the dictionary.
    EXPECT_EQ(ColumnOf(rows, "c_identityname"),
              (std::vector<std::string>{"身份证", "护照", "身份证", "身份证", "户口本", ""}));
    EXPECT_EQ(ColumnOf(rows, "vc_identityno")[0], "110101198001010001");
}

TEST_P(QueryProceduresTest, WithoutADictionaryTableTheIdentityCaptionIsEmpty) {
    // Points the synonym at a table that does not exist. Serial 2 otherwise shows "护照"; here its
    // row must still come back, only with an empty caption, whereas a missing interface table
    // makes the whole search fail.
    schema::SetSynonym(Platform(), 3, "no_such_dictionary", "2");
    EXPECT_EQ(ColumnOf(Records(" and n_serial = 2"), "c_identityname"), std::vector<std::string>{""});
}

TEST_P(QueryProceduresTest, MessagesAreNarrowedByCreationDateOrOneRecord) {
    // Serials 3 and 5 have no message. Of the four that do, the date range again drops 1 and 4.
    EXPECT_EQ(ColumnOf(Messages(""), "n_serial"), (std::vector<std::string>{"1", "2", "4", "6"}));
    EXPECT_EQ(ColumnOf(Messages(std::string(kBegin) + kEnd), "n_serial"), (std::vector<std::string>{"2", "6"}));
    const db::Rows one = Messages(" and n_serial = 6");
    ASSERT_EQ(one.Count(), 1u);
    EXPECT_EQ(ColumnOf(one, "c_mobile"), std::vector<std::string>{"13800000006"});
    EXPECT_EQ(ColumnOf(one, "c_content"), std::vector<std::string>{"尊敬的张三，业务已受理"});
    EXPECT_EQ(ColumnOf(one, "c_mediatype"), std::vector<std::string>{"短信"});
    // A record without a message gives an empty result, not an error.
    EXPECT_TRUE(Messages(" and n_serial = 3").Count() == 0);
}

// A search thread takes the rows as they are read, as texts; any other receiver as values.
// Both see what an opened procedure holds, the shown dates above all.
TEST_P(QueryProceduresTest, RowsTakenAsTheyAreReadAreTheRowsOpened) {
    // Too short, and fourteen bytes that are fewer characters: neither is a machine date.
    for (auto [serial, machine] : {std::pair{3, "2019"}, std::pair{4, "2019年0228093"}})
        Platform().Execute(std::string("update ") + enginetest::kInterfaceTable +
                               " set VC_MACHINEDATE = :machine where N_SERIAL = :serial",
                           {{"machine", machine}, {"serial", serial}});
    struct Taken : db::TextRowReceiver {
        void Columns(const std::vector<std::string>& names) override { columns = names; }
        // The views do not own their characters, so each text is copied into a string before the
        // call returns.
        void Texts(const std::vector<std::string_view>& texts) override { rows.emplace_back(texts.begin(), texts.end()); }
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
    };
    // The value side of the comparison. Column names are ignored here because the test checks them
    // through Taken.
    struct Held : db::RowReceiver {
        void Columns(const std::vector<std::string>&) override {}
        void Row(const std::vector<db::Value>& values) override { rows.push_back(values); }
        std::vector<std::vector<db::Value>> rows;
    };
    for (const char* procedure : {"pkg_sms_ds.get_veltodata", "pkg_sms_ds.get_dssenddata"}) {
        // With the empty fragment the records procedure also returns the two records altered
        // above, so null dates are part of the comparison.
        for (const std::string& where : {std::string(), std::string(kBegin) + kEnd}) {
            const db::Rows opened = Open(procedure, where);
            db::Connection connection(ConnectionString());
            Taken taken;
            Held held;
            // Both receivers are passed as plain RowReceiver references, so whether rows arrive as
            // texts or as values has to be decided from the object at run time. They share one
            // connection, one run after the other.
            for (db::RowReceiver* receiver : std::initializer_list<db::RowReceiver*>{&taken, &held}) {
                db::StoredProc proc(&connection);
                proc.SetProcedureName(procedure);
                proc.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, 4000, where);
                proc.OpenInto(*receiver);
            }
            EXPECT_EQ(taken.columns, opened.Columns()) << procedure << where;
            // The row loop below indexes all three results by opened.Count(), so differing sizes
            // must stop the test here.
            ASSERT_EQ(taken.rows.size(), opened.Count()) << procedure << where;
            ASSERT_EQ(held.rows.size(), opened.Count()) << procedure << where;
            for (size_t r = 0; r < opened.Count(); ++r) {
                std::vector<std::string> texts;
                // AsString sets the standard: the text path has to give exactly what converting
                // the opened value would give, null values included.
                for (const db::Value& value : opened.Row(r)) texts.push_back(value.AsString());
                EXPECT_EQ(taken.rows[r], texts) << procedure << where << " row " << r;
                EXPECT_EQ(held.rows[r], opened.Row(r)) << procedure << where << " row " << r;
            }
        }
    }
    // Selected by serial, since a null date satisfies no date condition.
    const db::Rows odd = Records(" and n_serial >= 3 and n_serial <= 4");
    ASSERT_EQ(odd.Count(), 2u);
    for (size_t r = 0; r < odd.Count(); ++r) EXPECT_TRUE(odd.Row(r)[odd.ColumnIndex("d_createdate")].IsNull()) << r;
    EXPECT_EQ(ColumnOf(Records(" and n_serial = 2"), "d_createdate"), std::vector<std::string>{"2019-02-28 00:00:00"});
}

// Anything outside the fragment forms is refused before a statement is made, so nothing
// of it reaches the database.
TEST_P(QueryProceduresTest, ConditionsOutsideTheGrammarAreRefused) {
    // The list covers second statements, "or", comments, a missing leading "and", other columns,
    // subqueries and unions, literals of the wrong type, a wrong date mask, dates that do not
    // exist (30 February, hour 24), a serial of nineteen digits and fragments that break off. In
    // '1'' the doubled quote stands for a quote character, so the literal is never closed.
    const char* const refused[] = {
        " and n_serial = 1; delete from tsms_dssendsms",
        " and n_serial = 1 or 1 = 1",
        " and n_serial = 1 -- comment",
        " and n_serial = 1 /* comment */",
        " or n_serial = 1",
        "n_serial = 1",
        " and c_mobile = '13800000001'",
        " and n_serial = (select max(n_serial) from tsms_dssendsms)",
        " and d_createdate >= to_date('2019-02-28'' or ''1''=''1','yyyy-mm-dd')",
        " and nvl(c_createstatus,'0') = '1' union select * from tsms_dssendsms",
        " and nvl(c_createstatus,'0') = '1''",
        " and nvl(c_createstatus,'0') = 1",
        " and n_serial = '1'",
        " and d_createdate >= '2019-02-28'",
        " and d_createdate >= to_date('2019-02-30','yyyy-mm-dd')",
        " and d_createdate >= to_date('2019-02-28','dd-mm-yyyy')",
        " and d_createdate >= to_date('2019-02-28 24:00:00','yyyy-mm-dd hh24:mi:ss')",
        " and d_createdate >= sysdate",
        " and n_serial = 1234567890123456789",
        " and n_serial = 12abc",
        " and n_serial =",
        " and",
        " and n_serial = 1 and",
        " and n_serial == 1",
        " and n_serial = 1\"",
    };
    for (const char* where : refused) {
        const std::string error = dbtest::ErrorOf([&] { Records(where); });
        // Only the start is compared, because the text after it names the particular reason and
        // differs from case to case.
        EXPECT_TRUE(error.starts_with("ORA-20001: p_where refused: ")) << where << " -> " << error;
    }
    // The first fragment carries a delete on this table; the four scenario messages must still be
    // there.
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 4);
    // The message procedure knows no status column.
    EXPECT_TRUE(dbtest::ErrorOf([&] { Messages(" and nvl(c_createstatus,'0') = '1'"); })
                    .starts_with("ORA-20001: p_where refused: unknown column 'c_createstatus'"));
}

TEST_P(QueryProceduresTest, AMissingInterfaceTableFailsWithTheDatabaseMessage) {
    // The records come from this table, so unlike the dictionary its absence cannot be passed
    // over. The second ErrorOf, in the streamed message, runs only when the expectation fails.
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, "tsmssend9_DBSet", "2");
    EXPECT_TRUE(dbtest::ErrorOf([&] { Records(""); }).starts_with("ORA-00942")) << dbtest::ErrorOf([&] { Records(""); });
    // A name with a space is no plain table name, yet it has to end in the same "no such table"
    // code and not in a syntax error.
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, "bad name", "2");
    EXPECT_TRUE(dbtest::ErrorOf([&] { Records(""); }).starts_with("ORA-00942"));
}

TEST_P(QueryProceduresTest, NamesStandForTheCodesAndConditionsStillCompareTheCodes) {
    // A sub-template that noted record 3 as not generated, and a WeChat message of record 3.
    Platform().Execute("insert into tsms_dscreated (l_smsid, n_serial, c_createstatus) values (7, 3, '0')");
    Platform().Execute(
        "insert into tsms_dssendsms (l_serialno, n_serial, l_smsid, c_mediatype, d_createdate) "
        "values (900, 3, 7, '1', '2019-03-01 10:00:00')");
    EXPECT_EQ(ColumnOf(Records(" and n_serial = 3"), "c_createstatus"), std::vector<std::string>{"未生成"});
    EXPECT_EQ(ColumnOf(Records(" and nvl(c_createstatus,'0') = '0'"), "n_serial"),
              (std::vector<std::string>{"3", "5"}));
    // The counterpart of the condition above: 3 and 5 drop out and the other four stay. If the
    // caption were compared, no caption would equal '0' and all six records would come back.
    EXPECT_EQ(ColumnOf(Records(" and nvl(c_createstatus,'0') <> '0'"), "n_serial"),
              (std::vector<std::string>{"1", "2", "4", "6"}));
    // Code '1' is shown as "微信"; the message of record 6 showed "短信".
    EXPECT_EQ(ColumnOf(Messages(" and n_serial = 3"), "c_mediatype"), std::vector<std::string>{"微信"});
}

// A search opened in a thread of its own that stops inside its statement, after its first
// row, until released: its transaction stays open as long as the test wants.
class HeldSearch : public db::RowReceiver {
public:
    // The strings are captured by value, because the thread may outlive the arguments the caller
    // passed.
    HeldSearch(const std::string& connectionString, const std::string& procedure)
        : worker_([this, connectionString, procedure] {
              // An exception leaving a thread function would end the process, so it is kept as
              // text for Outcome. The connection and procedure are local to this block and are
              // gone before ended_ is set.
              try {
                  db::Connection connection(connectionString);
                  db::StoredProc proc(&connection);
                  proc.SetProcedureName(procedure);
                  proc.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, 4000, "");
                  proc.OpenInto(*this);
              } catch (const std::exception& e) {
                  // This lock ends with the catch block. Holding it any longer would deadlock at
                  // the next one, since the mutex is not recursive.
                  std::lock_guard lock(mutex_);
                  error_ = e.what();
              }
              // Reached after success and failure alike, so neither WaitInside nor Outcome waits
              // for a search that has already stopped.
              std::lock_guard lock(mutex_);
              ended_ = true;
              changed_.notify_all();
          }) {}
    ~HeldSearch() override {
        // Has to come before the join: when a failed assertion leaves the test early, the worker
        // may still be standing in Row.
        Release();
        worker_.join();
    }

    void Columns(const std::vector<std::string>&) override {}
    void Row(const std::vector<db::Value>&) override {
        std::unique_lock lock(mutex_);
        // Every row is counted, but only the first one stops; the later ones pass straight
        // through.
        if (rows_++ > 0) return;
        inside_ = true;
        changed_.notify_all();
        // The wait gives up the mutex, so the test thread can call Ended and Release meanwhile. A
        // release that came earlier is not lost, because the flag is checked before waiting. The
        // 30 seconds keep a forgotten release from hanging the run.
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
    }

    // Whether it stands inside its statement within a few seconds.
    bool WaitInside() {
        std::unique_lock lock(mutex_);
        // ended_ also wakes the wait, so a search that fails or finds no row is reported at once
        // instead of after five seconds; inside_ then tells the two cases apart.
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return inside_ || ended_; }) && inside_;
    }
    bool Ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Rows and error once it has ended.
    std::pair<int, std::string> Outcome() {
        std::unique_lock lock(mutex_);
        // Has no time limit of its own. While the search stands at its first row, this returns
        // only after Release or once the 30 seconds in Row have passed.
        changed_.wait(lock, [this] { return ended_; });
        return {rows_, error_};
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false, released_ = false, ended_ = false;
    int rows_ = 0;
    std::string error_;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the condition and the flags above.
    std::thread worker_;
};

TEST_P(QueryProceduresTest, SearchesRunSideBySideAndHoldUpNoGenerationPass) {
    // Ten more records, without messages until the pass below creates them: 6 + 10 = 16 records
    // and 4 + 10 = 14 messages.
    AddRecords(20, 29);
    HeldSearch records(ConnectionString(), "pkg_sms_ds.get_veltodata");
    ASSERT_TRUE(records.WaitInside()) << records.Outcome().second;
    HeldSearch messages(ConnectionString(), "pkg_sms_ds.get_dssenddata");
    ASSERT_TRUE(messages.WaitInside()) << messages.Outcome().second;

    // A generation pass on another connection writes while both searches stand in their statements.
    const enginetest::CreateVeltoOutputs pass = CallCreateVelto("1");
    EXPECT_EQ(pass.records, 10);
    EXPECT_EQ(Count("select count(*) from tsms_dssendsms"), 14);
    // Shows that the pass finished while both searches were still open. Had it been made to wait
    // for them, they would have run into their time limit and ended.
    EXPECT_FALSE(records.Ended());
    EXPECT_FALSE(messages.Ended());

    records.Release();
    messages.Release();
    // Each reads what stood when it began.
    EXPECT_EQ(records.Outcome(), (std::pair<int, std::string>{16, ""}));
    // The table holds 14 messages by now, but this search began before the pass and sees the 4
    // from then.
    EXPECT_EQ(messages.Outcome(), (std::pair<int, std::string>{4, ""}));
}

TEST_P(QueryProceduresTest, TheVersionProceduresTakeNoWriteLockEither) {
    db::Connection connection(ConnectionString());
    db::StoredProc proc(&connection);
    proc.SetProcedureName("PKG_SMS_DS.GetVersion");
    proc.CreateParameter("P_PKGVERSION", db::ParamType::String, db::ParamDirection::Output, 8, "");
    // Not released until it is destroyed at the end of the test, so the version call below runs
    // while another connection has a statement open.
    HeldSearch records(ConnectionString(), "pkg_sms_ds.get_veltodata");
    ASSERT_TRUE(records.WaitInside());
    proc.Execute();
    EXPECT_EQ(proc.ParamValue("P_PKGVERSION").AsString().size(), 8u);
}

TEST_P(QueryProceduresTest, TheLookupIndexesComeWithTheDatabaseAndWithTheNextPassOfAnOlderOne) {
    const char* const indexes[] = {"tsms_dscreated_serial", "tsms_dssendsms_serial"};
    // Counts the index in the engine's own catalogue, pg_indexes or sqlite_master: 1 when present,
    // 0 when not.
    const auto held = [&](const std::string& index) {
        return Count(OnPostgres() ? "select count(*) from pg_indexes where indexname = '" + index + "'"
                                  : "select count(*) from sqlite_master where type = 'index' and name = '" + index + "'");
    };
    for (const char* index : indexes) EXPECT_EQ(held(index), 1) << index;
    // A database made before them gets them with its next generation pass.
    for (const char* index : indexes) Platform().Execute(std::string("drop index ") + index);
    // The outputs of the pass are not looked at; only its effect on the indexes matters here.
    CallCreateVelto("1");
    for (const char* index : indexes) EXPECT_EQ(held(index), 1) << index;
}

INSTANTIATE_ON_ENGINES(QueryProceduresTest);

}  // namespace
