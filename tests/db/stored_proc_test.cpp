// Stored-procedure calls on every engine: parameters checked against the declaration,
// output values, the call's own transaction, rows of an opened call, and the errors of
// unknown procedures and packages the database does not hold.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/procedure_registry.h"
#include "db/stored_proc.h"
#include "db/testing.h"
#include "engines.h"

namespace {

using db::ParamDirection;
using dbtest::ErrorOf;

// Calls put this name and a dot before the procedure, in any letter case; the errors report it in
// capitals.
constexpr const char* kPackage = "PKG_DBTEST";

// A package of its own for these tests, held by a database that has its table t_proc.
void RegisterTestPackage() {
    // The registry is a single object for the whole process while SetUp runs before each test, so
    // the registration must happen once and not per test.
    static std::once_flag once;
    std::call_once(once, [] {
        db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
        // This function answers whether the connected database holds the package, taking a
        // readable t_proc as the sign.
        registry.RegisterPackage(kPackage, [](db::Connection& connection) {
            try {
                connection.Select("select count(*) from t_proc");
                return true;
            } catch (const db::DbError& e) {
                // A missing table is the one error that means no; anything else, such as a lost
                // connection, is passed on so that it is not mistaken for an absent package.
                if (std::string(e.what()).starts_with("ORA-00942")) return false;
                throw;
            }
        });
        // Inserts rows p_first .. p_first + p_count - 1, and stops with an error before
        // the row p_failAt when that is given.
        registry.RegisterProcedure(kPackage, "AddRows",
                                   {{"p_first", db::ParamType::Integer, ParamDirection::Input},
                                    {"p_count", db::ParamType::Integer, ParamDirection::Input},
                                    {"p_failAt", db::ParamType::Integer, ParamDirection::Input},
                                    {"p_added", db::ParamType::Integer, ParamDirection::Output},
                                    {"p_note", db::ParamType::String, ParamDirection::Output}},
                                   [](db::ProcedureCall& call) {
                                       const int64_t first = call.Input("p_first").AsInteger();
                                       const int64_t count = call.Input("p_count").AsInteger();
                                       const db::Value& failAt = call.Input("p_failAt");
                                       for (int64_t id = first; id < first + count; ++id) {
                                           // The check stands before the insert, so the earlier
                                           // rows are already written when the error comes. With
                                           // first 1, count 5 and failAt 4, rows 1 to 3 are in the
                                           // table and the call has to take them back. A null
                                           // failAt never stops the loop.
                                           if (!failAt.IsNull() && failAt.AsInteger() == id)
                                               throw db::DbError("stopped before row " + std::to_string(id));
                                           // The insert uses the connection of the call, which
                                           // makes it part of the call's transaction.
                                           call.connection().Execute("insert into t_proc (l_id, c_text) values (:id, :text)",
                                                                     {{"id", id}, {"text", "row" + std::to_string(id)}});
                                       }
                                       // Outputs are set after the last insert, so a body that
                                       // stops early leaves them unset.
                                       call.SetOutput("p_added", count);
                                       call.SetOutput("p_note", "added " + std::to_string(count) + " rows");
                                   });
        // Gives back what it received, changed so that a copy cannot pass for an answer.
        registry.RegisterProcedure(kPackage, "Echo",
                                   {{"p_text", db::ParamType::String, ParamDirection::Input},
                                    {"p_number", db::ParamType::Integer, ParamDirection::Input},
                                    {"p_amount", db::ParamType::Float, ParamDirection::Input},
                                    {"p_inout", db::ParamType::String, ParamDirection::InputOutput},
                                    {"p_textOut", db::ParamType::String, ParamDirection::Output},
                                    {"p_numberOut", db::ParamType::Integer, ParamDirection::Output},
                                    {"p_amountOut", db::ParamType::Float, ParamDirection::Output},
                                    {"p_unset", db::ParamType::String, ParamDirection::Output}},
                                   [](db::ProcedureCall& call) {
                                       const db::Value& text = call.Input("p_text");
                                       const db::Value& number = call.Input("p_number");
                                       const db::Value& amount = call.Input("p_amount");
                                       const db::Value& inout = call.Input("p_inout");
                                       // The text gets brackets, the number is doubled and the
                                       // amount halved, while a null stays null.
                                       call.SetOutput("p_textOut", text.IsNull() ? db::Value() : db::Value("[" + text.AsString() + "]"));
                                       call.SetOutput("p_numberOut", number.IsNull() ? db::Value() : db::Value(number.AsInteger() * 2));
                                       call.SetOutput("p_amountOut", amount.IsNull() ? db::Value() : db::Value(amount.AsFloat() / 2));
                                       // A null here becomes a visible text, which lets the test
                                       // see that null is what arrived. p_unset is left alone, for
                                       // the check that an output never set comes back null.
                                       call.SetOutput("p_inout", inout.IsNull() ? db::Value("was null") : db::Value(inout.AsString() + "!"));
                                   });
        registry.RegisterProcedure(kPackage, "ListRows", {{"p_min", db::ParamType::Integer, ParamDirection::Input}},
                                   [](db::ProcedureCall& call) {
                                       // SetRows is what makes a call one that can be opened;
                                       // AddRows and Echo do not use it. The mixed case of the
                                       // alias serves the test of field names.
                                       call.SetRows(call.connection().Select(
                                           "select l_id, c_text as C_Text from t_proc where l_id >= :min order by l_id",
                                           {{"min", call.Input("p_min")}}));
                                   });
    });
}

using ParamList = std::vector<db::ProcParam>;

// The result refers into the list, so changing it changes the call being prepared; it must not be
// kept across a push_back or an erase. Letter case matters here, unlike in the calls themselves.
db::ProcParam& Named(ParamList& params, const std::string& name) {
    for (db::ProcParam& p : params)
        if (p.name == name) return p;
    // A wrong name is a mistake in the test, so it is thrown as a logic_error and cannot pass for
    // a database error.
    throw std::logic_error("no parameter " + name);
}

void Remove(ParamList& params, const std::string& name) {
    // A name that is not in the list removes nothing and leaves the call correct, so the spelling
    // must be the one in AddRowsParams.
    std::erase_if(params, [&](const db::ProcParam& p) { return p.name == name; });
}

// Tests write through conn_ and judge the outcome through CommittedIds, which looks from outside.
// That split is what shows whether a call committed its rows or took them back.
class StoredProcTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        RegisterTestPackage();
        // The table has to exist before any call, since the package counts as held by the database
        // only while t_proc is there. Its key also provides the duplicate-key failure in
        // ABodyFailingHalfWayLeavesNothingWritten.
        conn_.Execute(conn_.dialect().CreateTable(
            {"t_proc", {db::Numeric("l_id", 10, 0, true), db::Varchar("c_text", 40)}, {"l_id"}}));
    }

    // An AddRows call with every parameter as declared.
    static ParamList AddRowsParams(db::Value first, db::Value count, db::Value failAt = {}) {
        // The size matters for text outputs: the 50 of p_note leaves ample room for a note such as
        // "added 3 rows", which has 12 characters. The numbers carry 0.
        return {{"p_first", db::ParamType::Integer, ParamDirection::Input, 0, std::move(first)},
                {"p_count", db::ParamType::Integer, ParamDirection::Input, 0, std::move(count)},
                {"p_failAt", db::ParamType::Integer, ParamDirection::Input, 0, std::move(failAt)},
                {"p_added", db::ParamType::Integer, ParamDirection::Output, 0, {}},
                {"p_note", db::ParamType::String, ParamDirection::Output, 50, ""}};
    }

    // Clearing the parameters lets the same object be prepared again for another call; otherwise
    // the new ones would be added to the old, and a parameter given twice is refused.
    static void Prepare(db::StoredProc& proc, const std::string& name, const ParamList& params) {
        proc.SetProcedureName(name);
        proc.ClearParameters();
        for (const db::ProcParam& p : params) proc.CreateParameter(p.name, p.type, p.direction, p.size, p.value);
    }

    static void PrepareAddRows(db::StoredProc& proc, db::Value first, db::Value count, db::Value failAt = {}) {
        Prepare(proc, "PKG_DBTEST.AddRows", AddRowsParams(std::move(first), std::move(count), std::move(failAt)));
    }

    // The ids in t_proc, seen from a connection of its own (so only what is committed).
    std::vector<int64_t> CommittedIds() {
        // A fresh connection cannot see what another one has not committed. Reading through conn_
        // instead could show rows of a transaction still open.
        db::Connection other(ConnectionString());
        std::vector<int64_t> ids;
        db::Rows rows = other.Select("select l_id from t_proc order by l_id");
        for (size_t i = 0; i < rows.Count(); ++i) ids.push_back(rows.Row(i)[0].AsInteger());
        return ids;
    }
};

using Ids = std::vector<int64_t>;

TEST_P(StoredProcTest, ExecuteRunsTheBodyAndReturnsItsOutputs) {
    db::StoredProc proc(&conn_);
    PrepareAddRows(proc, 1, 3);
    proc.Execute();
    EXPECT_EQ(proc.ParamValue("p_added").AsInteger(), 3);
    EXPECT_EQ(proc.ParamValue("P_NOTE").AsString(), "added 3 rows");
    EXPECT_EQ(CommittedIds(), (Ids{1, 2, 3}));

    // The same command again with new values gives new outputs.
    proc.SetParamValue("P_FIRST", 10);
    // p_failAt is not set again and keeps its null from the preparation, so the second call also
    // runs to its end and adds row 10 alone.
    proc.SetParamValue("p_count", 1);
    proc.Execute();
    EXPECT_EQ(proc.ParamValue("p_added").AsInteger(), 1);
    EXPECT_EQ(proc.ParamValue("p_note").AsString(), "added 1 rows");
    EXPECT_EQ(CommittedIds(), (Ids{1, 2, 3, 10}));

    // A name that was never created is an error both for reading and for setting; setting does not
    // create it.
    EXPECT_THROW(proc.ParamValue("p_missing"), db::DbError);
    EXPECT_THROW(proc.SetParamValue("p_missing", 1), db::DbError);
}

TEST_P(StoredProcTest, NamesIgnoreLetterCase) {
    db::StoredProc proc(&conn_);
    // The package, the procedure and the parameters are all spelled differently from the
    // registration, and the results are read in yet another spelling.
    proc.SetProcedureName("pkg_dbtest.addrows");
    proc.CreateParameter("P_FIRST", db::ParamType::Integer, ParamDirection::Input, 0, 1);
    proc.CreateParameter("p_Count", db::ParamType::Integer, ParamDirection::Input, 0, 2);
    proc.CreateParameter("p_failat", db::ParamType::Integer, ParamDirection::Input, 0, {});
    proc.CreateParameter("P_ADDED", db::ParamType::Integer, ParamDirection::Output, 0, {});
    proc.CreateParameter("P_Note", db::ParamType::String, ParamDirection::Output, 50, "");
    proc.Execute();
    EXPECT_EQ(proc.ParamValue("p_added").AsInteger(), 2);
    EXPECT_EQ(CommittedIds(), (Ids{1, 2}));
}

// The first four values go into Echo; the other four are what its outputs and the changed p_inout
// must hold afterwards.
struct EchoCase {
    const char* name;
    db::Value text, number, amount, inout;
    db::Value textOut, numberOut, amountOut, inoutAfter;
};

TEST_P(StoredProcTest, InputsArriveInTheDeclaredTypesAndOutputsComeBack) {
    // Text given for a number is converted to the declared type before the body sees it: "21"
    // arrives as 21 and doubles to 42, "5" halves to 2.5. The "7" for p_text stays text and gives
    // "[7]". An empty text arrives as null, so p_text gives null back and p_inout gives "was
    // null".
    const EchoCase cases[] = {
        {"plain values", "abc", 21, 5.0, "x", "[abc]", 42, 2.5, "x!"},
        {"chinese text", "直销", 1, 0.5, "短信", "[直销]", 2, 0.25, "短信!"},
        {"numbers given as text", "7", "21", "5", "y", "[7]", 42, 2.5, "y!"},
        {"empty text arrives as null", "", db::Value(), db::Value(), "", db::Value(), db::Value(), db::Value(), "was null"},
        {"nulls", db::Value(), db::Value(), db::Value(), db::Value(), db::Value(), db::Value(), db::Value(), "was null"},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        db::StoredProc proc(&conn_);
        proc.SetProcedureName("PKG_DBTEST.Echo");
        proc.CreateParameter("p_text", db::ParamType::String, ParamDirection::Input, 40, c.text);
        proc.CreateParameter("p_number", db::ParamType::Integer, ParamDirection::Input, 0, c.number);
        proc.CreateParameter("p_amount", db::ParamType::Float, ParamDirection::Input, 0, c.amount);
        proc.CreateParameter("p_inout", db::ParamType::String, ParamDirection::InputOutput, 40, c.inout);
        // The outputs start with values that no case expects, so one left over from before the
        // call would be noticed.
        proc.CreateParameter("p_textOut", db::ParamType::String, ParamDirection::Output, 40, "stale");
        proc.CreateParameter("p_numberOut", db::ParamType::Integer, ParamDirection::Output, 0, 99);
        proc.CreateParameter("p_amountOut", db::ParamType::Float, ParamDirection::Output, 0, 9.5);
        // A value given to an output is not passed in, and one the body never sets is null.
        proc.CreateParameter("p_unset", db::ParamType::String, ParamDirection::Output, 40, "stale");
        proc.Execute();

        EXPECT_EQ(proc.ParamValue("p_textOut"), c.textOut);
        // Null reads as 0, so the null state is compared apart from the number; otherwise a 0 in
        // place of a null would pass.
        EXPECT_EQ(proc.ParamValue("p_numberOut").IsNull(), c.numberOut.IsNull());
        EXPECT_EQ(proc.ParamValue("p_numberOut").AsInteger(), c.numberOut.AsInteger());
        EXPECT_EQ(proc.ParamValue("p_amountOut").IsNull(), c.amountOut.IsNull());
        EXPECT_DOUBLE_EQ(proc.ParamValue("p_amountOut").AsFloat(), c.amountOut.AsFloat());
        EXPECT_EQ(proc.ParamValue("p_inout"), c.inoutAfter);
        EXPECT_TRUE(proc.ParamValue("p_unset").IsNull());
    }
}

TEST_P(StoredProcTest, ValuesAreConvertedBetweenTheCallersTypesAndTheDeclaredOnes) {
    // The first row is given as text and the count as a float, and p_added is asked for as text.
    // Types may differ from the declaration as long as the values convert, whereas a differing
    // direction is refused, as the next test shows.
    ParamList params = AddRowsParams("1", 2.0);
    Named(params, "p_first").type = db::ParamType::String;
    Named(params, "p_count").type = db::ParamType::Float;
    Named(params, "p_added").type = db::ParamType::String;
    Named(params, "p_added").size = 10;
    db::StoredProc proc(&conn_);
    Prepare(proc, "PKG_DBTEST.AddRows", params);
    proc.Execute();
    // The body sets the integer 2, and the caller gets it in the type it asked for, as the text
    // "2".
    EXPECT_EQ(proc.ParamValue("p_added"), db::Value("2"));
    EXPECT_EQ(CommittedIds(), (Ids{1, 2}));
}

// Each case breaks a correct call in one way, so the error can be traced to that change. Just the
// start of the message is compared.
struct MismatchCase {
    const char* name;
    std::function<void(ParamList&)> change;   // applied to a correct AddRows call
    std::string messageStart;
};

TEST_P(StoredProcTest, CallsThatDoNotMatchTheDeclarationFailAndWriteNothing) {
    // The procedure is named in capitals and without its package, unlike in the error for an
    // undeclared name.
    const std::string wrongArguments =
        "ORA-06550: line 1, column 7: PLS-00306: wrong number or types of arguments in call to 'ADDROWS'";
    // P_FIRST counts as a repetition of p_first because names ignore letter case. The note "added
    // 2 rows" has 12 characters and cannot fit a size of 5; the body sets it after its inserts, so
    // that case also proves that rows already written are taken back.
    const MismatchCase cases[] = {
        {"missing input", [](ParamList& p) { Remove(p, "p_failAt"); }, wrongArguments},
        {"missing output", [](ParamList& p) { Remove(p, "p_note"); }, wrongArguments},
        {"unknown extra parameter",
         [](ParamList& p) { p.push_back({"p_other", db::ParamType::Integer, ParamDirection::Input, 0, 1}); }, wrongArguments},
        {"a parameter given twice",
         [](ParamList& p) { p.push_back({"P_FIRST", db::ParamType::Integer, ParamDirection::Input, 0, 1}); }, wrongArguments},
        {"an output given as input", [](ParamList& p) { Named(p, "p_added").direction = ParamDirection::Input; },
         wrongArguments},
        {"an input given as output", [](ParamList& p) { Named(p, "p_count").direction = ParamDirection::Output; },
         wrongArguments},
        {"an input given as input-output",
         [](ParamList& p) { Named(p, "p_count").direction = ParamDirection::InputOutput; }, wrongArguments},
        {"string output longer than its size", [](ParamList& p) { Named(p, "p_note").size = 5; },
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"input that is no number", [](ParamList& p) { Named(p, "p_count").value = "two"; },
         "ORA-06502: PL/SQL: numeric or value error"},
    };
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is built anew for each case, so that one change does not carry over into the
        // next.
        ParamList params = AddRowsParams(1, 2);
        c.change(params);
        db::StoredProc proc(&conn_);
        Prepare(proc, "PKG_DBTEST.AddRows", params);
        const std::string message = ErrorOf([&] { proc.Execute(); });
        EXPECT_TRUE(message.starts_with(c.messageStart)) << message;
        EXPECT_EQ(CommittedIds(), Ids{});
    }
}

TEST_P(StoredProcTest, UnknownProceduresAndPackagesAreNotDeclared) {
    // The reported name is the given one in capitals, with the package if there was one; an empty
    // name is reported as empty quotes.
    const struct {
        const char* name;
        const char* reported;
    } cases[] = {
        {"PKG_DBTEST.NoSuch", "PKG_DBTEST.NOSUCH"},
        {"pkg_nosuch.AddRows", "PKG_NOSUCH.ADDROWS"},
        {"AddRows", "ADDROWS"},
        {"", ""},
    };
    for (const auto& c : cases) {
        db::StoredProc proc(&conn_);
        PrepareAddRows(proc, 1, 1);
        // The name is replaced after the parameters were prepared for AddRows, so the name is all
        // that is wrong with the call.
        proc.SetProcedureName(c.name);
        EXPECT_EQ(ErrorOf([&] { proc.Execute(); }),
                  std::string("ORA-06550: line 1, column 7: PLS-00201: identifier '") + c.reported + "' must be declared")
            << c.name;
    }
}

TEST_P(StoredProcTest, APackageTheDatabaseDoesNotHoldIsNotDeclared) {
    // The procedures stay registered in the process; without its table the database no longer
    // holds the package, and the call fails just as for an unknown name.
    conn_.Execute("drop table t_proc");
    db::StoredProc proc(&conn_);
    PrepareAddRows(proc, 1, 1);
    EXPECT_EQ(ErrorOf([&] { proc.Execute(); }),
              "ORA-06550: line 1, column 7: PLS-00201: identifier 'PKG_DBTEST.ADDROWS' must be declared");
}

TEST_P(StoredProcTest, ABodyFailingHalfWayLeavesNothingWritten) {
    db::StoredProc proc(&conn_);
    PrepareAddRows(proc, 1, 5, 4);
    // The message of the body reaches the caller unchanged. Rows 1 to 3 were inserted before it,
    // and the check below finds none of them.
    EXPECT_EQ(ErrorOf([&] { proc.Execute(); }), "stopped before row 4");
    EXPECT_EQ(CommittedIds(), Ids{});
    // The body stopped before setting its outputs, so the caller reads null and not a count of
    // rows that were taken back.
    EXPECT_TRUE(proc.ParamValue("p_added").IsNull());

    // A duplicate key half way: the rows before it go too.
    conn_.Execute("insert into t_proc (l_id) values (3)");
    PrepareAddRows(proc, 1, 5);
    const std::string message = ErrorOf([&] { proc.Execute(); });
    // Rows 1 and 2 go in before row 3 meets the one stored above. Both are taken back, while the
    // stored 3 was committed on its own and stays.
    EXPECT_TRUE(message.starts_with("ORA-00001")) << message;
    EXPECT_EQ(CommittedIds(), (Ids{3}));

    // The connection is back to committing each statement by itself.
    conn_.Execute("insert into t_proc (l_id) values (7)");
    EXPECT_EQ(CommittedIds(), (Ids{3, 7}));
    // The same object and connection work again after two failed calls.
    PrepareAddRows(proc, 10, 2);
    proc.Execute();
    EXPECT_EQ(CommittedIds(), (Ids{3, 7, 10, 11}));
}

TEST_P(StoredProcTest, OpenedCallGivesItsRowsWhichOutliveTheConnection) {
    for (int id : {1, 2, 3}) conn_.Execute("insert into t_proc (l_id, c_text) values (:id, :text)", {{"id", id}, {"text", "row" + std::to_string(id)}});
    auto conn = std::make_unique<db::Connection>(ConnectionString());
    db::StoredProc proc(conn.get());
    proc.SetProcedureName("pkg_dbtest.listrows");
    proc.CreateParameter("p_min", db::ParamType::Integer, ParamDirection::Input, 0, 2);
    proc.Open();
    // Destroying the connection while the call is open shows that Open has already fetched all
    // rows; no Detach is needed first.
    conn.reset();

    ASSERT_TRUE(proc.Active());
    ASSERT_EQ(proc.RecordCount(), 2u);
    std::vector<std::string> texts;
    for (proc.First(); !proc.Eof(); proc.Next()) {
        texts.push_back(proc.FieldByName("c_text").AsString());
        EXPECT_EQ(proc.FieldByName("C_TEXT").AsString(), texts.back());
        // The rows start at p_min 2, so after the first text the id is 1 + 1 = 2, and after the
        // second it is 3.
        EXPECT_EQ(proc.FieldByName("L_Id").AsInteger(), int64_t(texts.size() + 1));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"row2", "row3"}));
    proc.Close();
    EXPECT_FALSE(proc.Active());
}

TEST_P(StoredProcTest, OpeningACallThatGivesNoRowsFailsAndExecutingOneThatDoesKeepsNone) {
    db::StoredProc proc(&conn_);
    PrepareAddRows(proc, 1, 1);
    // AddRows never calls SetRows, so there is nothing to open, and the object must not be left
    // active.
    EXPECT_THROW(proc.Open(), db::DbError);
    EXPECT_FALSE(proc.Active());

    db::StoredProc list(&conn_);
    list.SetProcedureName("PKG_DBTEST.ListRows");
    list.CreateParameter("p_min", db::ParamType::Integer, ParamDirection::Input, 0, 0);
    list.Open();
    EXPECT_TRUE(list.Active());
    // Executing the same call runs the body again but drops the rows of the earlier Open and keeps
    // no new ones, so the object ends up closed.
    list.Execute();
    EXPECT_FALSE(list.Active());
}

TEST_P(StoredProcTest, ClosedConnectionIsOpenedByTheCall) {
    // The connection is constructed closed, and Execute has to open it.
    db::Connection conn(ConnectionString());
    db::StoredProc proc(&conn);
    PrepareAddRows(proc, 1, 1);
    proc.Execute();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(CommittedIds(), (Ids{1}));

    // With no connection at all there is nothing to open, so the call must fail with an error of
    // the data layer.
    db::StoredProc detached;
    PrepareAddRows(detached, 2, 1);
    EXPECT_THROW(detached.Execute(), db::DbError);
}

TEST_P(StoredProcTest, BrokenConnectionFailsAsLost) {
    // The connection is opened first because a closed one would simply be opened by the call. A
    // broken one must be reported as lost and not be reopened silently, so that the caller can
    // decide to reconnect.
    conn_.Open();
    db::testing::MarkConnectionBroken(conn_);
    db::StoredProc proc(&conn_);
    PrepareAddRows(proc, 1, 1);
    const std::string message = ErrorOf([&] { proc.Execute(); });
    EXPECT_TRUE(message.starts_with("ORA-03114")) << message;
    EXPECT_EQ(CommittedIds(), Ids{});
}

TEST_P(StoredProcTest, CallsFromSeveralThreadsEachCommitWhole) {
    constexpr int kThreads = 4;
    constexpr int kCalls = 10;
    constexpr int kRows = 3;
    // Each thread writes just its own entry, and the list has its full size before the threads
    // start, so no lock is needed.
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            try {
                // Every thread has a connection and a call object of its own; what the threads
                // share is the database and the registered procedures.
                db::Connection conn(ConnectionString());
                db::StoredProc proc(&conn);
                for (int call = 0; call < kCalls; ++call) {
                    // Each call gets its own block of three ids: thread 1 in its call 2 starts at
                    // (1 * 10 + 2) * 3 = 36 and adds 36 to 38. The blocks neither overlap nor
                    // leave gaps.
                    PrepareAddRows(proc, (t * kCalls + call) * kRows, kRows);
                    proc.Execute();
                }
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the whole program, so its text is kept
                // and checked after the join.
                failures[t] = e.what();
            }
        });
    // All threads must have ended before the failures are read and the rows counted.
    for (auto& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
    Ids expected;
    // Four threads with ten calls of three rows give the ids 0 to 119; a missing or half-written
    // call would leave a gap.
    for (int64_t id = 0; id < kThreads * kCalls * kRows; ++id) expected.push_back(id);
    EXPECT_EQ(CommittedIds(), expected);
}

INSTANTIATE_ON_ENGINES(StoredProcTest);

}  // namespace
