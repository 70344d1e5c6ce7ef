// The connection's one transaction model on every engine: what commits, what an error
// inside a transaction rolls back, and stored-procedure calls joining an open transaction.
#include <gtest/gtest.h>

#include <mutex>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/procedure_registry.h"
#include "db/query.h"
#include "db/stored_proc.h"
#include "engines.h"

namespace {

using dbtest::ErrorOf;

constexpr const char* kPackage = "PKG_TXTEST";

// Inserts p_id into t_tx, then fails when p_fail is 1.
void RegisterInsertProcedure() {
    // SetUp asks for the registration before each test on each engine, while the registry is one
    // instance for the whole process, so the flag lets it through a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
        registry.RegisterPackage(kPackage, [](db::Connection&) { return true; });
        registry.RegisterProcedure(kPackage, "AddRow",
                                   {{"p_id", db::ParamType::Integer, db::ParamDirection::Input},
                                    {"p_fail", db::ParamType::Integer, db::ParamDirection::Input}},
                                   [](db::ProcedureCall& call) {
                                       // The insert goes through the call's own connection, so it
                                       // lands in whatever transaction that connection has open.
                                       // On a separate connection it could not be rolled back
                                       // together with the caller's rows.
                                       call.connection().Execute("insert into t_tx (l_id) values (:id)",
                                                                 {{"id", call.Input("p_id")}});
                                       // Thrown after the insert, so that a failing call leaves a
                                       // row behind that has to be undone. The tests compare this
                                       // text exactly.
                                       if (call.Input("p_fail").AsInteger() == 1) throw db::DbError("refused");
                                   });
    });
}

// conn_ is the session under test, and Insert and CallAddRow both write through it. CommittedIds
// looks from a second session, so a row counts only once it has been committed.
class TransactionTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        // A skip in the base SetUp returns from that method alone, so it has to be checked again
        // here before conn_ is used.
        if (IsSkipped()) return;
        RegisterInsertProcedure();
        // The primary key is what makes a second insert of the same id fail, which the error test
        // relies on.
        conn_.Execute("create table t_tx (l_id numeric(10,0) primary key)");
    }

    // What another session sees committed.
    std::vector<int64_t> CommittedIds() {
        // conn_ would also see its own uncommitted rows, so the check needs a connection of its
        // own. It also works after conn_ has been closed.
        db::Connection other(ConnectionString());
        db::Rows rows = other.Select("select l_id from t_tx order by l_id");
        std::vector<int64_t> ids;
        for (size_t i = 0; i < rows.Count(); ++i) ids.push_back(rows.Row(i)[0].AsInteger());
        return ids;
    }

    void Insert(int64_t id) { conn_.Execute("insert into t_tx (l_id) values (:id)", {{"id", id}}); }

    // With fail 0 the procedure finishes normally; with 1 it inserts the row and then throws
    // "refused".
    void CallAddRow(int64_t id, int fail) {
        db::StoredProc proc(&conn_);
        proc.SetProcedureName(std::string(kPackage) + ".AddRow");
        proc.CreateParameter("p_id", db::ParamType::Integer, db::ParamDirection::Input, 0, id);
        proc.CreateParameter("p_fail", db::ParamType::Integer, db::ParamDirection::Input, 0, fail);
        proc.Execute();
    }
};

TEST_P(TransactionTest, CommitMakesEveryStatementVisibleAtOnce) {
    conn_.BeginTransaction();
    Insert(1);
    Insert(2);
    // Read while the transaction is still open: both inserts have run, yet the other session must
    // see neither.
    EXPECT_TRUE(CommittedIds().empty());
    conn_.CommitTransaction();
    EXPECT_FALSE(conn_.InTransaction());
    EXPECT_EQ(CommittedIds(), (std::vector<int64_t>{1, 2}));
}

TEST_P(TransactionTest, RollbackAndAScopeLeftWithoutCommitLeaveNothing) {
    conn_.BeginTransaction();
    Insert(1);
    conn_.RollbackTransaction();
    {
        // The first transaction has to be ended before this one starts, as only one may be open at
        // a time. This one gets no commit, so leaving the block must roll back id 2.
        db::Transaction transaction(conn_);
        Insert(2);
    }
    EXPECT_TRUE(CommittedIds().empty());
    EXPECT_FALSE(conn_.InTransaction());
}

// The first error rolls back what ran before it; nothing after it can run or commit.
TEST_P(TransactionTest, AnErrorRollsTheWholeTransactionBack) {
    conn_.BeginTransaction();
    Insert(1);
    // The repeated id breaks the primary key, and the error must carry ORA-00001 whichever engine
    // raised it.
    EXPECT_NE(ErrorOf([&] { Insert(1); }).find("ORA-00001"), std::string::npos);
    // The error undoes the work but does not end the transaction: it stays open, refusing
    // statements, until a commit or rollback is called.
    EXPECT_TRUE(conn_.InTransaction());
    // Id 2 would not collide with anything, so this refusal comes from the failed transaction and
    // not from the key.
    EXPECT_NE(ErrorOf([&] { Insert(2); }).find("rolled back"), std::string::npos);
    db::Query query(&conn_);
    query.SetSQL("select count(*) from t_tx");
    // Reads through a Query are refused as well, not just writes through Execute.
    EXPECT_NE(ErrorOf([&] { query.Open(); }).find("rolled back"), std::string::npos);
    // The commit reports the rollback as an error, so the caller cannot take the work for saved,
    // and still ends the transaction.
    EXPECT_NE(ErrorOf([&] { conn_.CommitTransaction(); }).find("rolled back"), std::string::npos);
    EXPECT_FALSE(conn_.InTransaction());
    EXPECT_TRUE(CommittedIds().empty());
    // The connection works as before once the transaction has ended.
    Insert(3);
    EXPECT_EQ(CommittedIds(), (std::vector<int64_t>{3}));
}

TEST_P(TransactionTest, OnlyOneTransactionAtATime) {
    conn_.BeginTransaction();
    // The refused second begin leaves the first transaction open for the rollback that follows.
    EXPECT_NE(ErrorOf([&] { conn_.BeginTransaction(); }).find("already open"), std::string::npos);
    conn_.RollbackTransaction();
    // Commit without a transaction is an error, whereas rollback without one is accepted, so
    // cleanup code may roll back without asking first.
    EXPECT_NE(ErrorOf([&] { conn_.CommitTransaction(); }).find("No transaction"), std::string::npos);
    conn_.RollbackTransaction();   // nothing open: no error
}

TEST_P(TransactionTest, AProcedureCallJoinsTheOpenTransaction) {
    conn_.BeginTransaction();
    Insert(1);
    CallAddRow(2, 0);
    EXPECT_TRUE(CommittedIds().empty()) << "the call committed on its own";
    conn_.CommitTransaction();
    EXPECT_EQ(CommittedIds(), (std::vector<int64_t>{1, 2}));
}

TEST_P(TransactionTest, AFailingProcedureRollsTheOuterTransactionBack) {
    conn_.BeginTransaction();
    Insert(1);
    // Compared for equality, so the procedure's message must reach the caller with nothing added
    // to it.
    EXPECT_EQ(ErrorOf([&] { CallAddRow(2, 1); }), "refused");
    // Id 1 was inserted before the call and outside the procedure, yet it is lost too, because the
    // failure belongs to the shared transaction.
    EXPECT_NE(ErrorOf([&] { conn_.CommitTransaction(); }).find("rolled back"), std::string::npos);
    EXPECT_TRUE(CommittedIds().empty());
}

TEST_P(TransactionTest, OutsideATransactionACallKeepsItsOwn) {
    // With no transaction open, each call stands alone: the first commits id 1 by itself, and the
    // second loses id 2 with its error without touching id 1.
    CallAddRow(1, 0);
    EXPECT_EQ(ErrorOf([&] { CallAddRow(2, 1); }), "refused");
    EXPECT_EQ(CommittedIds(), (std::vector<int64_t>{1}));
    EXPECT_FALSE(conn_.InTransaction());
}

// A plan the server kept from before the transaction may go stale when the table changes;
// it is prepared anew inside the transaction without losing what ran before it.
TEST_P(TransactionTest, AStalePlanIsPreparedAnewInsideATransaction) {
    db::Query query(&conn_);
    query.SetSQL("select * from t_tx");
    // Opened once while the table has a single column, so that the server can hold a plan of that
    // shape.
    query.Open();
    {
        // The table is altered from another session, so conn_ does not learn of the change through
        // a statement of its own.
        db::Connection other(ConnectionString());
        other.Execute("alter table t_tx add c_note varchar(10)");
    }
    conn_.BeginTransaction();
    // This row is the work at risk: if the stale plan counted as an ordinary error, the row would
    // be rolled back and the commit below refused.
    Insert(1);
    query.Open();
    // Two columns, l_id and c_note, show that the query ran with a fresh plan.
    EXPECT_EQ(query.AllRows().Columns().size(), 2u);
    conn_.CommitTransaction();
    EXPECT_EQ(CommittedIds(), (std::vector<int64_t>{1}));
}

TEST_P(TransactionTest, ClosingEndsTheTransactionWithoutCommitting) {
    conn_.BeginTransaction();
    Insert(1);
    conn_.Close();
    EXPECT_FALSE(conn_.InTransaction());
    EXPECT_TRUE(CommittedIds().empty());
}

INSTANTIATE_ON_ENGINES(TransactionTest);

}  // namespace
