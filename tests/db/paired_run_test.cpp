// An execute and an open sent together: each stands on its own, as when run in turn, and
// the errors of both come back in order.
#include <gtest/gtest.h>

#include <string>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/query.h"
#include "db/table_layouts.h"
#include "engines.h"

namespace {

std::string Message(const std::exception_ptr& error) {
    if (!error) return "(no error)";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class PairedRunTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        const db::TableDef layout{"t_pair", {db::Numeric("l_id", 10, 0, true), db::Varchar("c_text", 4)}, {"l_id"}};
        conn_.Execute(conn_.dialect().CreateTable(layout));
        db::RegisterTableLayout(layout);
        insert_.SetSQL("insert into t_pair (l_id, c_text) values (:id, :text)");
        select_.SetSQL("select l_id from t_pair where l_id <= :id order by l_id");
    }

    db::PairedRunErrors InsertThenSelect(int64_t id, const std::string& text, int64_t upTo) {
        insert_.SetParam("id", id);
        insert_.SetParam("text", text);
        select_.SetParam("id", upTo);
        return insert_.ExecSQLThenOpen(select_);
    }

    std::vector<int64_t> Selected() {
        std::vector<int64_t> ids;
        for (select_.First(); !select_.Eof(); select_.Next()) ids.push_back(select_.FieldByName("l_id").AsInteger());
        return ids;
    }

    db::Query insert_{&conn_};
    db::Query select_{&conn_};
};

// Many pairs in a row, as a copy runs them: each open sees the inserts before it, and
// each insert is committed by itself.
TEST_P(PairedRunTest, EachOpenSeesTheInsertBeforeItAndEachInsertCommitsAlone) {
    db::Connection other(ConnectionString());
    for (int64_t id = 1; id <= 5; ++id) {
        const db::PairedRunErrors errors = InsertThenSelect(id, "x", id);
        EXPECT_EQ(Message(errors.executed), "(no error)");
        EXPECT_EQ(Message(errors.opened), "(no error)");
        EXPECT_EQ(Selected().size(), size_t(id));
        EXPECT_EQ(other.Select("select count(*) from t_pair").Row(0)[0].AsInteger(), id);
    }
    EXPECT_EQ(Selected(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

struct RefusedCase {
    const char* name;
    int64_t id;
    const char* text;
    const char* head;   // of the insert's error
};

// A refused insert does not keep the open from running, and its error is the insert's.
TEST_P(PairedRunTest, ARefusedInsertComesBackAndTheOpenStillRuns) {
    ASSERT_FALSE(InsertThenSelect(1, "a", 1).executed);
    const RefusedCase cases[] = {
        {"duplicate key", 1, "b", "ORA-00001"},
        {"value too long", 2, "12345", "ORA-12899"},
    };
    for (const RefusedCase& refused : cases) {
        const db::PairedRunErrors errors = InsertThenSelect(refused.id, refused.text, 9);
        EXPECT_TRUE(Message(errors.executed).starts_with(refused.head)) << refused.name << ": " << Message(errors.executed);
        EXPECT_EQ(Message(errors.opened), "(no error)") << refused.name;
        EXPECT_EQ(Selected(), (std::vector<int64_t>{1})) << refused.name;
    }
    // The connection goes on as before.
    EXPECT_FALSE(InsertThenSelect(2, "c", 9).executed);
    EXPECT_EQ(Selected(), (std::vector<int64_t>{1, 2}));
}

TEST_P(PairedRunTest, AFailedOpenComesBackAfterTheInsertIsStored) {
    select_.SetSQL("select l_id from t_missing where l_id = :id");
    const db::PairedRunErrors errors = InsertThenSelect(1, "a", 1);
    EXPECT_EQ(Message(errors.executed), "(no error)");
    EXPECT_TRUE(Message(errors.opened).starts_with("ORA-00942")) << Message(errors.opened);
    EXPECT_FALSE(select_.Active());
    EXPECT_EQ(conn_.Select("select count(*) from t_pair").Row(0)[0].AsInteger(), 1);
}

// Inside a transaction the pair runs in turn under the transaction's rule: the refused
// insert rolls the whole transaction back and the open fails with it.
TEST_P(PairedRunTest, InsideATransactionARefusedInsertRollsItAllBack) {
    conn_.BeginTransaction();
    ASSERT_FALSE(InsertThenSelect(1, "a", 1).executed);
    const db::PairedRunErrors errors = InsertThenSelect(1, "b", 1);
    EXPECT_TRUE(Message(errors.executed).starts_with("ORA-00001")) << Message(errors.executed);
    EXPECT_TRUE(errors.opened);
    conn_.RollbackTransaction();
    EXPECT_EQ(conn_.Select("select count(*) from t_pair").Row(0)[0].AsInteger(), 0);
}

// A plan kept from before the table changed is prepared anew, for either statement.
TEST_P(PairedRunTest, APlanThatWentStaleIsPreparedAnew) {
    select_.SetSQL("select * from t_pair where l_id <= :id");
    ASSERT_FALSE(InsertThenSelect(1, "a", 1).opened);
    EXPECT_EQ(select_.AllRows().Columns().size(), 2u);
    db::Connection(ConnectionString()).Execute("alter table t_pair add c_note varchar(10)");
    const db::PairedRunErrors errors = InsertThenSelect(2, "b", 2);
    EXPECT_EQ(Message(errors.executed), "(no error)");
    EXPECT_EQ(Message(errors.opened), "(no error)");
    EXPECT_EQ(select_.AllRows().Columns().size(), 3u);
    EXPECT_EQ(select_.AllRows().Count(), 2u);
}

INSTANTIATE_ON_ENGINES(PairedRunTest);

}  // namespace
