// Database errors on every engine: the Oracle codes the system reacts to stand at the
// head of the message, followed by the engine's own text, and only where they belong.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/oracle_errors.h"
#include "db/query.h"
#include "engines.h"

namespace {

using dbtest::ErrorOf;

class ErrorTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        conn_.Execute(conn_.dialect().CreateTable(
            {"t_keyed", {db::Numeric("l_id", 10, 0, true), db::Varchar("c_code", 10, true)}, {"l_id"}}));
        conn_.Execute("create unique index ix_keyed_code on t_keyed (c_code)");
        conn_.Execute("insert into t_keyed (l_id, c_code) values (1, 'a')");
    }
};

struct ErrorCase {
    const char* statement;
    std::string head;          // what the message begins with; empty for none of the codes
    const char* nativeHint;    // a word of the engine's own text that must follow
};

// The codes the system reacts to; an error of another kind must not carry one of them.
const char* const kReactedCodes[] = {"ORA-00942", "ORA-00001", "ORA-03113", "ORA-03114"};

TEST_P(ErrorTest, CodesAtTheHeadOfTheMessage) {
    const std::string missing = db::oracle::TableMissing("");
    const std::string duplicate = db::oracle::UniqueViolated("");
    const ErrorCase cases[] = {
        {"select c_code from t_missing", missing, "t_missing"},
        {"insert into t_missing (c_code) values ('x')", missing, "t_missing"},
        {"update t_missing set c_code = 'x'", missing, "t_missing"},
        {"delete from t_missing", missing, "t_missing"},
        {"drop table t_missing", missing, "t_missing"},
        {"select k.c_code from t_keyed k, t_missing m where k.l_id = m.l_id", missing, "t_missing"},
        {"insert into t_keyed (l_id, c_code) values (1, 'b')", duplicate, "t_keyed"},
        {"insert into t_keyed (l_id, c_code) values (2, 'a')", duplicate, ""},
        {"insert into t_keyed (l_id) values (3)", "", ""},
        {"select c_missing from t_keyed", "", "c_missing"},
        {"selec c_code from t_keyed", "", ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string message = ErrorOf([&] { conn_.Execute(c.statement); });
        ASSERT_NE(message, "(no error)");
        if (!c.head.empty()) {
            EXPECT_TRUE(message.starts_with(c.head)) << message;
            EXPECT_GT(message.size(), c.head.size()) << "the engine's own text is missing";
        } else {
            for (const char* code : kReactedCodes) EXPECT_FALSE(message.starts_with(code)) << message;
        }
        if (*c.nativeHint) {
            EXPECT_NE(message.find(c.nativeHint, c.head.size()), std::string::npos) << message;
        }
    }
}

TEST_P(ErrorTest, AQueryCarriesTheCodeToo) {
    db::Query query(&conn_);
    query.SetSQL("select c_code from t_missing where l_id = :id");
    query.SetParam("id", 1);
    EXPECT_TRUE(ErrorOf([&] { query.Open(); }).starts_with("ORA-00942"));
    query.SetSQL("insert into t_keyed (l_id, c_code) values (:id, :code)");
    query.SetParam("id", 1);
    query.SetParam("code", "z");
    EXPECT_TRUE(ErrorOf([&] { query.ExecSQL(); }).starts_with("ORA-00001"));
}

// A statement kept prepared while another connection drops its table, as the engine's
// statements are while an operator rebuilds a local table.
TEST_P(ErrorTest, ATableDroppedUnderAPreparedStatementIsMissing) {
    db::Query query(&conn_);
    query.SetSQL("select c_code from t_keyed where l_id = :id");
    query.SetParam("id", 1);
    query.Open();
    EXPECT_EQ(query.RecordCount(), 1u);

    db::Connection other(ConnectionString());
    other.Execute("drop table t_keyed");
    query.SetSQL("select c_code from t_keyed where l_id = :id");
    query.SetParam("id", 1);
    const std::string message = ErrorOf([&] { query.Open(); });
    EXPECT_TRUE(message.starts_with("ORA-00942")) << message;
}

TEST_P(ErrorTest, AFailedStatementChangesNothingAndTheConnectionGoesOn) {
    EXPECT_THROW(conn_.Execute("insert into t_keyed (l_id, c_code) values (1, 'b')"), db::DbError);
    conn_.Execute("insert into t_keyed (l_id, c_code) values (2, 'b')");
    EXPECT_THROW(conn_.Execute("update t_keyed set c_code = 'a' where l_id = 2"), db::DbError);
    // Every row of a failing update stays as it was.
    EXPECT_TRUE(ErrorOf([&] { conn_.Execute("update t_keyed set c_code = 'same'"); }).starts_with("ORA-00001"));

    db::Connection other(ConnectionString());
    db::Rows rows = other.Select("select l_id, c_code from t_keyed order by l_id");
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.Row(0)[1].AsString(), "a");
    EXPECT_EQ(rows.Row(1)[1].AsString(), "b");
}

TEST_P(ErrorTest, ATableMadeLaterIsFoundByTheSameConnection) {
    EXPECT_TRUE(ErrorOf([&] { conn_.Select("select c_code from t_later"); }).starts_with("ORA-00942"));
    db::Connection other(ConnectionString());
    other.Execute(other.dialect().CreateTable({"t_later", {db::Varchar("c_code", 10)}, {}}));
    EXPECT_EQ(conn_.Select("select c_code from t_later").Count(), 0u);
}

INSTANTIATE_ON_ENGINES(ErrorTest);

}  // namespace
