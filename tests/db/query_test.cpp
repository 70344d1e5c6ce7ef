// Queries on every engine: binding and reading values, nulls, field names, detached
// rows, prepared statements kept across runs, autocommit.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/query.h"
#include "engines.h"

namespace {

using dbtest::ErrorOf;

// Each test starts with its own empty t_value, made in SetUp on the conn_ that the base class
// provides. The tests rely on the emptiness: many insert l_id 1 without looking, and some count
// every row of the table.
class QueryTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here; without this the table would be created for a test that is not going to run.
        if (IsSkipped()) return;
        // The dialect writes the statement, so one declaration serves every engine. The key on
        // l_id is what makes the duplicate insert in EveryStatementCommitsByItself fail, and the
        // other columns must accept null because several tests insert l_id alone.
        conn_.Execute(conn_.dialect().CreateTable(
            {"t_value",
             {db::Numeric("l_id", 10, 0, true), db::Varchar("c_text", 100), db::Numeric("l_number", 18),
              db::Numeric("f_amount", 16, 4)},
             {"l_id"}}));
    }

    // Callers read the columns by position: 0 is the text, 1 the number, 2 the amount. An id that
    // was not stored gives no rows, so Row(0) needs a row known to be there.
    db::Rows Stored(int64_t id) {
        return conn_.Select("select c_text, l_number, f_amount from t_value where l_id = :id", {{"id", id}});
    }
};

// The values are both what is bound and what is expected back, so a case may hold a null or a
// number written as text.
struct StoredCase {
    const char* name;
    db::Value text, number, amount;
};

TEST_P(QueryTest, BindsAndReadsEveryType) {
    // The fractions 12.5, -0.25, 123456.125 and 2.75 are exact in binary and fit four decimal
    // places, so neither storage nor conversion can change them.
    const StoredCase cases[] = {
        {"plain", "abc", 42, 12.5},
        {"chinese text", "直销短信", int64_t(-7), -0.25},
        {"big numbers", "x", int64_t(123456789012345), 123456.125},
        {"numbers as text", "9", "17", "2.75"},
        {"nulls", db::Value(), db::Value(), db::Value()},
    };
    db::Query insert(&conn_);
    int64_t id = 0;
    for (const StoredCase& c : cases) {
        // Setting the text drops the parameters, even when the text is the same, so all four are
        // given again in each round.
        insert.SetSQL("insert into t_value (l_id, c_text, l_number, f_amount) values (:id, :text, :number, :amount)");
        insert.SetParam("id", ++id);
        insert.SetParam("text", c.text);
        insert.SetParam("number", c.number);
        insert.SetParam("amount", c.amount);
        EXPECT_EQ(insert.ExecSQL(), 1) << c.name;

        db::Rows rows = Stored(id);
        ASSERT_EQ(rows.Count(), 1u) << c.name;
        const std::vector<db::Value>& row = rows.Row(0);
        // A null also reads as empty text and as zero, so comparing the values alone would not
        // notice a null that came back as 0. IsNull is therefore compared for each column too.
        EXPECT_EQ(row[0].IsNull(), c.text.IsNull()) << c.name;
        EXPECT_EQ(row[0].AsString(), c.text.AsString()) << c.name;
        EXPECT_EQ(row[1].IsNull(), c.number.IsNull()) << c.name;
        EXPECT_EQ(row[1].AsInteger(), c.number.AsInteger()) << c.name;
        EXPECT_EQ(row[2].IsNull(), c.amount.IsNull()) << c.name;
        EXPECT_DOUBLE_EQ(row[2].AsFloat(), c.amount.AsFloat()) << c.name;
    }
}

// A receiver of texts reads each value in place as the value itself would write it: the
// same texts as the values that Select makes, for every type and for computed columns.
TEST_P(QueryTest, RowsReadAsTextsInPlaceAreTheTextsOfTheirValues) {
    // The views do not own their characters, so each row is copied into strings before it is kept.
    // Column names are ignored because the comparison goes by position.
    struct TextsRead : db::TextRowReceiver {
        void Columns(const std::vector<std::string>&) override {}
        void Texts(const std::vector<std::string_view>& texts) override { rows.emplace_back(texts.begin(), texts.end()); }
        std::vector<std::vector<std::string>> rows;
    };
    // The rows bring in nulls, a long text that still fits the 100 characters of c_text, and 0.1,
    // which has no exact binary form and so shows how a decimal is written.
    const std::vector<std::vector<db::Value>> stored = {
        {1, "直销短信", int64_t(-7), -0.25},
        {2, "x", int64_t(123456789012345), 123456.125},
        {3, db::Value(), db::Value(), db::Value()},
        {4, "0.1", 100, 0.1},
        {5, std::string(90, 'y'), int64_t(0), 100.5},
    };
    for (const std::vector<db::Value>& row : stored)
        conn_.Execute("insert into t_value (l_id, c_text, l_number, f_amount) values (:id, :text, :number, :amount)",
                      {{"id", row[0]}, {"text", row[1]}, {"number", row[2]}, {"amount", row[3]}});
    // The ordering makes the two runs comparable row by row. SQLite gives an expression no
    // declared column type, so the last three columns check reading without one.
    const std::string sql =
        "select l_id, c_text, l_number, f_amount, f_amount * 3 as tripled, l_number + 1 as next, 'z' || c_text as "
        "prefixed from t_value order by l_id";
    TextsRead texts;
    conn_.SelectInto(texts, sql);
    const db::Rows values = conn_.Select(sql);
    // This must stop the test, since the loop below indexes texts.rows by the row numbers of the
    // other result.
    ASSERT_EQ(texts.rows.size(), values.Count());
    for (size_t r = 0; r < values.Count(); ++r) {
        std::vector<std::string> expected;
        for (const db::Value& value : values.Row(r)) expected.push_back(value.AsString());
        EXPECT_EQ(texts.rows[r], expected) << "row " << r;
    }
    // The loop would pass if both ways of reading made the same mistake, so two texts are also
    // checked against fixed values: the amount of l_id 4, and the null text of l_id 3, which
    // arrives as an empty view.
    EXPECT_EQ(texts.rows[3][3], "0.1");
    EXPECT_EQ(texts.rows[2][1], "");
}

// The conversions of a null give defaults instead of failing, so a caller that must tell a null
// from a stored zero has to ask IsNull.
TEST_P(QueryTest, NullsReadAsEmptyTextAndZero) {
    conn_.Execute("insert into t_value (l_id) values (1)");
    db::Query query(&conn_);
    query.SetSQL("select c_text, l_number, f_amount from t_value");
    query.Open();
    for (const char* field : {"c_text", "l_number", "f_amount"}) {
        EXPECT_TRUE(query.FieldByName(field).IsNull()) << field;
        EXPECT_EQ(query.FieldByName(field).AsString(), "") << field;
        EXPECT_EQ(query.FieldByName(field).AsInteger(), 0) << field;
    }
}

// Empty text and null are one and the same here, as in Oracle, whose error codes the data layer
// also reports.
TEST_P(QueryTest, EmptyTextIsStoredAsNull) {
    conn_.Execute("insert into t_value (l_id, c_text) values (:id, :text)", {{"id", 1}, {"text", ""}});
    // The engine itself evaluates this condition, which proves that a null was stored and not
    // merely that an empty text is read as one.
    EXPECT_EQ(conn_.Select("select count(*) from t_value where c_text is null").Row(0)[0].AsInteger(), 1);
    EXPECT_TRUE(Stored(1).Row(0)[0].IsNull());
    // A condition on an empty text matches nothing, as "= null" does.
    EXPECT_EQ(conn_.Select("select l_id from t_value where c_text = :text", {{"text", ""}}).Count(), 0u);
}

TEST_P(QueryTest, FieldNamesIgnoreLetterCase) {
    conn_.Execute("insert into t_value (l_id, c_text) values (1, 'abc')");
    db::Query query(&conn_);
    // PostgreSQL folds unquoted names to lower case while SQLite keeps an alias as written, so
    // Id_Alias reaches the query spelled differently on each. The lookup has to hide that.
    query.SetSQL("select c_text, L_ID as Id_Alias from t_value");
    query.Open();
    for (const char* name : {"c_text", "C_TEXT", "C_Text"}) EXPECT_EQ(query.FieldByName(name).AsString(), "abc") << name;
    EXPECT_EQ(query.FieldByName("ID_ALIAS").AsInteger(), 1);
    EXPECT_TRUE(query.HasField("id_alias"));
    EXPECT_FALSE(query.HasField("c_other"));
    // The error repeats the name as the caller wrote it.
    EXPECT_EQ(ErrorOf([&] { query.FieldByName("c_other"); }), "Field 'c_other' not found");
}

TEST_P(QueryTest, ParameterNamesIgnoreLetterCaseAndMayRepeat) {
    // One value given as id fills both :Id and :ID, so the row gets 5 in l_id and in l_number.
    conn_.Execute("insert into t_value (l_id, l_number) values (:Id, :ID)", {{"id", 5}});
    EXPECT_EQ(Stored(5).Row(0)[1].AsInteger(), 5);
}

TEST_P(QueryTest, AParameterNotGivenFails) {
    std::string message = ErrorOf([&] { conn_.Execute("insert into t_value (l_id, c_text) values (:id, :text)", {{"id", 1}}); });
    EXPECT_TRUE(message.starts_with("ORA-01008")) << message;
    // The missing parameter is reported without any row having been written.
    EXPECT_EQ(conn_.Select("select l_id from t_value").Count(), 0u);
}

TEST_P(QueryTest, RowsWalkAndStayReadableAfterDetach) {
    for (int id : {1, 2, 3}) conn_.Execute("insert into t_value (l_id, c_text) values (:id, :text)", {{"id", id}, {"text", "row" + std::to_string(id)}});
    // The query gets a connection of its own, because conn_ belongs to the fixture and could not
    // be destroyed in the middle of the test.
    auto conn = std::make_unique<db::Connection>(ConnectionString());
    db::Query query(conn.get());
    query.SetSQL("select l_id, c_text from t_value order by l_id");
    query.Open();
    // Detaching comes before the connection is destroyed, so that the query holds no pointer to it
    // afterwards; the rows already read stay with the query.
    query.Detach();
    conn.reset();

    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.connection(), nullptr);
    ASSERT_EQ(query.RecordCount(), 3u);
    std::vector<std::string> seen;
    for (query.First(); !query.Eof(); query.Next()) seen.push_back(query.FieldByName("C_TEXT").AsString());
    EXPECT_EQ(seen, (std::vector<std::string>{"row1", "row2", "row3"}));
    EXPECT_THROW(query.FieldByName("c_text"), db::DbError);   // past the last row
    query.Close();
    EXPECT_FALSE(query.Active());
    // A closed query counts as being at its end, so a loop on Eof stops at once.
    EXPECT_TRUE(query.Eof());
}

TEST_P(QueryTest, ADetachedQueryCannotRun) {
    // Built without a connection, the query must report an error of the data layer when opened.
    db::Query query;
    query.SetSQL("select 1 as one");
    EXPECT_THROW(query.Open(), db::DbError);
}

TEST_P(QueryTest, ClosedConnectionIsOpenedByTheQuery) {
    // The connection is constructed but not opened; Open on the query does that. The second half
    // shows the same for ExecSQL after an explicit Close.
    db::Connection conn(ConnectionString());
    db::Query query(&conn);
    query.SetSQL("select count(*) as n from t_value");
    query.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(query.FieldByName("n").AsInteger(), 0);

    conn.Close();
    query.SetSQL("insert into t_value (l_id) values (1)");
    EXPECT_EQ(query.ExecSQL(), 1);
    EXPECT_TRUE(conn.Connected());
}

TEST_P(QueryTest, ExecSqlCountsRowsAffected) {
    db::Query query(&conn_);
    query.SetSQL("insert into t_value (l_id, l_number) values (:id, :number)");
    for (int id = 1; id <= 4; ++id) {
        query.SetSQL("insert into t_value (l_id, l_number) values (:id, :number)");
        query.SetParam("id", id);
        // Ids 1 and 3 get the number 1, ids 2 and 4 get 0. The update on 1 therefore counts 2
        // rows, the one on 9 counts 0 without an error, and the delete counts all 4.
        query.SetParam("number", id % 2);
        EXPECT_EQ(query.ExecSQL(), 1);
    }
    EXPECT_EQ(conn_.Execute("update t_value set c_text = 'odd' where l_number = 1"), 2);
    EXPECT_EQ(conn_.Execute("update t_value set c_text = 'none' where l_number = 9"), 0);
    EXPECT_EQ(conn_.Execute("delete from t_value"), 4);
}

TEST_P(QueryTest, SettingTheTextDropsTheParameters) {
    db::Query query(&conn_);
    query.SetSQL("select l_id from t_value where l_id = :id");
    query.SetParam("id", 1);
    query.Open();
    // The text is the same as before, and the first Open worked with its value, so the failure
    // that follows can come from nothing but the repeated SetSQL.
    query.SetSQL("select l_id from t_value where l_id = :id");
    EXPECT_TRUE(ErrorOf([&] { query.Open(); }).starts_with("ORA-01008"));
}

TEST_P(QueryTest, AKeptStatementRunsWithNewValuesAndAfterReopening) {
    for (int id : {1, 2, 3}) conn_.Execute("insert into t_value (l_id, l_number) values (:id, :n)", {{"id", id}, {"n", id * 10}});
    db::Query query(&conn_);
    // A prepared statement belongs to its database session, so one kept from the first round
    // cannot be used after the reopening below. The second round expects the same 10, 20 and 30
    // through the new session.
    for (int round = 0; round < 2; ++round) {
        for (int id : {1, 2, 3}) {
            query.SetSQL("select l_number from t_value where l_id = :id");
            query.SetParam("id", id);
            query.Open();
            EXPECT_EQ(query.FieldByName("l_number").AsInteger(), id * 10);
        }
        conn_.Close();
        conn_.Open();
    }
}

TEST_P(QueryTest, AFailedOpenLeavesTheQueryClosed) {
    db::Query query(&conn_);
    query.SetSQL("select l_id from t_value");
    query.Open();
    EXPECT_TRUE(query.Active());
    // The query is open with good rows at this point; a failed Open must not leave the rows of the
    // earlier statement readable.
    query.SetSQL("select no_such_column from t_value");
    EXPECT_THROW(query.Open(), db::DbError);
    EXPECT_FALSE(query.Active());
}

// The check covers the error and the closed state; it says nothing on whether the row was
// inserted.
TEST_P(QueryTest, OpeningAStatementWithoutRowsFails) {
    db::Query query(&conn_);
    query.SetSQL("insert into t_value (l_id) values (1)");
    EXPECT_THROW(query.Open(), db::DbError);
    EXPECT_FALSE(query.Active());
}

TEST_P(QueryTest, EveryStatementCommitsByItself) {
    // A second connection sees committed rows alone, so finding the row there proves that the
    // insert did not wait for a commit.
    db::Connection other(ConnectionString());
    conn_.Execute("insert into t_value (l_id) values (1)");
    EXPECT_EQ(other.Select("select l_id from t_value").Count(), 1u);
    EXPECT_THROW(conn_.Execute("insert into t_value (l_id) values (1)"), db::DbError);
    // In PostgreSQL an error inside an open transaction blocks every later statement until a
    // rollback. This insert works because the failed one before it left no transaction open.
    conn_.Execute("insert into t_value (l_id) values (2)");
    EXPECT_EQ(other.Select("select l_id from t_value").Count(), 2u);
}

TEST_P(QueryTest, DialectRefusesNamesThatAreNoPlainIdentifiers) {
    // Names go into the statement as text and cannot be bound, so the dialect has to check them.
    // The cases are a space, a statement separator, a leading digit and no name at all.
    for (const std::string name : {"t x", "t;drop table t_value", "1t", ""})
        EXPECT_THROW(conn_.dialect().CreateTable({name, {db::Varchar("c", 1)}, {}}), db::DbError) << name;
    EXPECT_THROW(conn_.dialect().CreateTable({"t_ok", {db::Varchar("c-x", 1)}, {}}), db::DbError);
}

// A text comes back byte for byte, whatever it holds, and finds its row by equality.
TEST_P(QueryTest, TextsComeBackAsTheyWereBound) {
    // Besides quotes, wildcards and line ends, there are texts that look like numbers: 007 must
    // not become 7, nor 1e5 become 100000. A single space is not empty and must not turn into
    // null, and the run of x fills the column exactly.
    const std::string texts[] = {
        "O'Brien", "'; drop table t_value; --", "50% _off_", "back\\slash", "two\r\nlines", " ", "  padded  ",
        "007", "1e5", "直销短信接口表", "€ and 😀", std::string(100, 'x'), "tab\there",
    };
    int64_t id = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        conn_.Execute("insert into t_value (l_id, c_text) values (:id, :text)", {{"id", ++id}, {"text", text}});
        // Exactly one row may match, so trimming or a changed character on either side of the
        // comparison would show here.
        db::Rows rows = conn_.Select("select l_id, c_text from t_value where c_text = :text", {{"text", text}});
        ASSERT_EQ(rows.Count(), 1u);
        EXPECT_EQ(rows.Row(0)[0].AsInteger(), id);
        EXPECT_EQ(rows.Row(0)[1].kind(), db::Value::Kind::Text);
        EXPECT_EQ(rows.Row(0)[1].AsString(), text);
    }
    // All 13 rows are still there, including the one whose text reads like a statement to drop the
    // table.
    EXPECT_EQ(conn_.Select("select l_id from t_value").Count(), std::size(texts));
}

// One value is bound into the named column and then read back in three ways, each with its own
// expected result.
struct NumberCase {
    const char* name;
    db::Value bound;
    const char* column;
    std::string text;   // as the field reads as text
    int64_t integer;
    double number;
};

// Numbers as the system reads them back: exact integers, decimals in their shortest
// form (as the platform database gives them), and numbers bound into text columns.
TEST_P(QueryTest, NumbersComeBackExactlyAndInTheirShortestForm) {
    // AsInteger rounds to the nearest whole number instead of cutting off: 12.75 gives 13,
    // 1234.5678 gives 1235 and -0.25 gives 0. PostgreSQL writes a numeric with its full scale,
    // 12.7500 or 12.0000, so the trailing zeros must go to give 12.75 and 12. The eighteen nines
    // have no exact double and read as 1e18.
    const NumberCase cases[] = {
        {"integer", 42, "l_number", "42", 42, 42},
        {"negative integer", -7, "l_number", "-7", -7, -7},
        {"eighteen digits", int64_t(999999999999999999), "l_number", "999999999999999999", 999999999999999999, 1e18},
        {"zero", 0, "l_number", "0", 0, 0},
        {"decimal", 12.75, "f_amount", "12.75", 13, 12.75},
        {"small decimal", 0.1, "f_amount", "0.1", 0, 0.1},
        {"negative decimal", -0.25, "f_amount", "-0.25", 0, -0.25},
        {"four places", 1234.5678, "f_amount", "1234.5678", 1235, 1234.5678},
        {"whole amount", 12.0, "f_amount", "12", 12, 12},
        {"integer into a text column", 42, "c_text", "42", 42, 42},
        {"text of a number into a numeric column", "2.75", "f_amount", "2.75", 3, 2.75},
    };
    int64_t id = 0;
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A column name cannot be a parameter, so it is joined into the text; it comes from the
        // cases above.
        conn_.Execute(std::string("insert into t_value (l_id, ") + c.column + ") values (:id, :value)",
                      {{"id", ++id}, {"value", c.bound}});
        db::Rows rows = conn_.Select(std::string("select ") + c.column + " from t_value where l_id = :id", {{"id", id}});
        ASSERT_EQ(rows.Count(), 1u);
        const db::Value& read = rows.Row(0)[0];
        EXPECT_EQ(read.AsString(), c.text);
        EXPECT_EQ(read.AsInteger(), c.integer);
        EXPECT_DOUBLE_EQ(read.AsFloat(), c.number);
    }
}

TEST_P(QueryTest, AggregatesAndExpressionsReadAsNumbers) {
    // Without grouping, aggregates give one row even for an empty table: the count is 0, while the
    // sum and the maximum are null.
    db::Rows empty = conn_.Select("select count(*) as n, sum(f_amount) as total, max(c_text) as top from t_value");
    ASSERT_EQ(empty.Count(), 1u);
    EXPECT_EQ(empty.Row(0)[0].AsInteger(), 0);
    EXPECT_TRUE(empty.Row(0)[1].IsNull());
    EXPECT_TRUE(empty.Row(0)[2].IsNull());

    int64_t id = 0;
    // Braced lists are evaluated from left to right, so the ++id in the first entry has taken
    // effect when the text is built: the rows are t1, t2 and t3. The sum is 1.25 + 2.5 + 3.0 =
    // 6.75, and the highest l_number 3 plus 1 gives 4.
    for (double amount : {1.25, 2.5, 3.0})
        conn_.Execute("insert into t_value (l_id, c_text, l_number, f_amount) values (:id, :text, :id, :amount)",
                      {{"id", ++id}, {"text", "t" + std::to_string(id)}, {"amount", amount}});
    db::Rows rows = conn_.Select(
        "select count(*) as n, sum(f_amount) as total, max(c_text) as top, max(l_number) + 1 as next_id from t_value");
    EXPECT_EQ(rows.Row(0)[0].AsInteger(), 3);
    EXPECT_DOUBLE_EQ(rows.Row(0)[1].AsFloat(), 6.75);
    EXPECT_EQ(rows.Row(0)[1].AsString(), "6.75");
    EXPECT_EQ(rows.Row(0)[2].AsString(), "t3");
    EXPECT_EQ(rows.Row(0)[3].AsInteger(), 4);
    EXPECT_EQ(rows.Row(0)[3].AsString(), "4");
}

INSTANTIATE_ON_ENGINES(QueryTest);

}  // namespace
