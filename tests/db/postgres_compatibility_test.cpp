// What the platform's statements take from Oracle and PostgreSQL has otherwise, checked
// on every engine against the same expectations: a text column compared with a number,
// nvl between texts and numbers, instr in conditions, lengthb in bytes of GBK, scalar
// subqueries through single_row, and the dictionary views with their names in upper case.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/dialect.h"
#include "engines.h"
#include "schema/oracle_compatibility.h"
#include "schema/platform_schema.h"

namespace {

using dbtest::ErrorOf;

// The tests share one small table, t_typed, made anew in SetUp; most name a condition and compare
// the ids of the rows it picks.
class CompatibilityTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        // The dialect writes the statement, so the same three columns get each engine's own types:
        // a text c_type between two numeric columns.
        conn_.Execute(conn_.dialect().CreateTable(
            {"t_typed", {db::Numeric("l_id", 10), db::Varchar("c_type", 10), db::Numeric("l_amount", 10, 2)}, {"l_id"}}));
        // The texts are two numbers, a letter, a null and a comma list; the amounts include a
        // null, a fraction and a zero. The 'x' matters: turning c_type into a number would fail on
        // it in PostgreSQL.
        const db::Value rows[][3] = {{1, "1", 5}, {2, "3", db::Value()}, {3, "x", 2.5}, {4, db::Value(), 0}, {5, "1,0,", 7}};
        for (const auto& row : rows)
            conn_.Execute("insert into t_typed (l_id, c_type, l_amount) values (:id, :type, :amount)",
                          {{"id", row[0]}, {"type", row[1]}, {"amount", row[2]}});
    }

    // The condition is pasted into the statement as written, and values go in through params. The
    // fixed order lets the result be compared as a whole; no match gives an empty vector.
    std::vector<int64_t> Ids(const std::string& condition, const db::Params& params = {}) {
        db::Rows rows = conn_.Select("select l_id from t_typed where " + condition + " order by l_id", params);
        std::vector<int64_t> ids;
        for (size_t i = 0; i < rows.Count(); ++i) ids.push_back(rows.Row(i)[0].AsInteger());
        return ids;
    }
};

TEST_P(CompatibilityTest, TextColumnComparedWithANumberComparesAsText) {
    struct Case {
        const char* condition;
        std::vector<int64_t> ids;
    };
    // With <> the rows 1, 3 and 5 remain: row 2 is equal, and the null of row 4 is neither equal
    // nor unequal. A fraction such as 3.5 simply matches no text and raises no error.
    const Case cases[] = {
        {"c_type = 3", {2}},
        {"3 = c_type", {2}},
        {"c_type <> 3", {1, 3, 5}},
        {"c_type in (1, 3)", {1, 2}},
        {"c_type = 3.5", {}},
        {"l_id = 2 and c_type = '3'", {2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(c.condition), c.ids) << c.condition;
    // Bound values take the column's side, whatever their own type.
    EXPECT_EQ(Ids("c_type = :type", {{"type", 3}}), std::vector<int64_t>{2});
    // The reverse of the case above: a bound text meets a numeric column and is taken as the
    // number 3.
    EXPECT_EQ(Ids("l_id = :id", {{"id", "3"}}), std::vector<int64_t>{3});
}

TEST_P(CompatibilityTest, NvlMixesTextsAndNumbers) {
    struct Case {
        const char* expression;
        int64_t id;
        const char* expected;
    };
    // The results are read as text, so their form counts too: an amount of 2.5 in a column with
    // two decimals must show as 2.5, not 2.50. The last case binds an empty text, which nvl has to
    // take for null.
    const Case cases[] = {
        {"nvl(c_type, '0')", 4, "0"},
        {"nvl(c_type, '0')", 1, "1"},
        {"nvl(c_type, 0)", 4, "0"},
        {"nvl(l_amount, 0)", 2, "0"},
        {"nvl(l_amount, 0)", 3, "2.5"},
        {"nvl(l_amount, l_id)", 2, "2"},
        {"nvl(c_type, l_id)", 4, "4"},
        {"nvl(l_amount, 'none')", 2, "none"},
        {"nvl(:value, 'none')", 1, "none"},
    };
    for (const Case& c : cases) {
        // Both values are passed each time, although most of the expressions do not mention
        // :value; a parameter without a mark must do no harm.
        db::Rows rows = conn_.Select(std::string("select ") + c.expression + " as v from t_typed where l_id = :id",
                                     {{"id", c.id}, {"value", ""}});
        ASSERT_EQ(rows.Count(), 1u) << c.expression;
        EXPECT_EQ(rows.Row(0)[0].AsString(), c.expected) << c.expression << " for row " << c.id;
    }
    // Row 4 matches through its null, replaced by '0'. Row 5 holds '1,0,' and stays out, since in
    // compares the whole text.
    EXPECT_EQ(Ids("nvl(c_type, '0') in ('1', '0')"), (std::vector<int64_t>{1, 4}));
}

TEST_P(CompatibilityTest, InstrInConditionsAndWithNumbersFromColumns) {
    EXPECT_EQ(Ids("instr(c_type, '1,') > 0"), std::vector<int64_t>{5});
    // The occurrence is computed from the row: 5 - 3 = 2, and the second comma of '1,0,' stands at
    // position 4.
    EXPECT_EQ(Ids("l_id = 5 and instr(c_type, ',', 1, l_id - 3) = 4"), std::vector<int64_t>{5});
    EXPECT_EQ(conn_.Select("select instr('直销,短信,', ',', -1) as p from t_typed where l_id = 1").Row(0)[0].AsInteger(), 6);
    // Occurrences count from 1, so 0 is an error out of range and not a search that finds nothing.
    EXPECT_NE(ErrorOf([&] { conn_.Select("select instr('abc', 'b', 1, 0) as p from t_typed"); }).find("ORA-01428"),
              std::string::npos);
}

TEST_P(CompatibilityTest, LengthbCountsGbkBytes) {
    struct Case {
        const char* text;
        int64_t bytes;   // 0: null
    };
    // A Chinese character or full-width mark takes two bytes and an ASCII one takes one: the nine
    // characters of the greeting make 18. In the last case a is 1, the emoji counts as the one
    // byte of its question mark and 申 is 2, together 4.
    const Case cases[] = {
        {"", 0},
        {"abc 123", 7},
        {"\t\r\n", 3},
        {"申购", 4},
        {"a申b", 4},
        {"尊敬的客户，您好！", 18},
        {"\u20ac", 1},        // the euro sign is one byte of GBK
        {"\u00e9", 2},        // pinyin letters are GBK's
        {"\U0001F600", 1},    // GBK lacks it: stored as "?"
        {"\ud55c\u301c", 2}, // nor these
        {"a\U0001F600申", 4},
    };
    for (const Case& c : cases) {
        // Bound, and written into the statement.
        const db::Value bound = conn_.Select("select lengthb(:t) as n from t_typed where l_id = 1", {{"t", c.text}}).Row(0)[0];
        // The text is put between quotes without escaping, so a new case must not contain a single
        // quote.
        const db::Value written =
            conn_.Select("select lengthb('" + std::string(c.text) + "') as n from t_typed where l_id = 1").Row(0)[0];
        // Both ways have to agree: a parameter reaches the function by another path than a literal
        // within the statement.
        for (const db::Value& n : {bound, written}) {
            if (c.bytes == 0)
                EXPECT_TRUE(n.IsNull()) << c.text;
            else
                EXPECT_EQ(n.AsInteger(), c.bytes) << c.text;
        }
    }
}

TEST_P(CompatibilityTest, DictionaryViewsNameTablesAndColumnsInUpperCase) {
    schema::CreatePlatformDatabase(conn_, false);
    // Reads the first column of the first row, so it suits only statements that return a row
    // whatever they find, as a count does.
    const auto count = [&](const std::string& sql, const db::Params& params = {}) {
        return conn_.Select(sql, params).Row(0)[0].AsInteger();
    };
    // The forms the preparation window and the column probe use.
    EXPECT_EQ(count("select count(1) as iCount from user_tables where table_name = :name", {{"name", "TSMS_PARAMETER"}}), 1);
    // The views hold the names in upper case and compare them exactly; a caller with another
    // spelling has to apply upper to both sides, as the next statement does.
    EXPECT_EQ(count("select count(1) as iCount from user_tables where table_name = :name", {{"name", "tsms_parameter"}}), 0);
    EXPECT_EQ(count("select count(1) as iCount from user_tables where upper(table_name) = upper(:name)", {{"name", "t_Typed"}}), 1);
    // The dictionary views must not list themselves among the tables.
    EXPECT_EQ(count("select count(1) from user_tables where table_name in ('USER_TABLES', 'COL')"), 0);
    // The line breaks inside the statement are part of the test.
    EXPECT_EQ(count("select count(1) \r\nfrom col \r\nwhere upper(cname) = 'C_TYPE' \r\n  and upper(tname) = 'T_TYPED' \r\n"), 1);
    EXPECT_EQ(count("select count(1) from col where cname = 'C_ITEM' and tname = 'TSMS_PARAMETER'"), 1);
    db::Rows columns = conn_.Select("select cname, colno from col where tname = 'T_TYPED' order by colno");
    ASSERT_EQ(columns.Count(), 3u);
    EXPECT_EQ(columns.Row(0)[0].AsString(), "L_ID");
    EXPECT_EQ(columns.Row(2)[0].AsString(), "L_AMOUNT");
    // Column numbers start at 1, so the third column has colno 3.
    EXPECT_EQ(columns.Row(2)[1].AsInteger(), 3);
}

// A scalar subquery through single_row: the value of its one row, null for none, an error
// for several, where SQLite's own subquery would take the first row.
TEST_P(CompatibilityTest, SingleRowFailsOnASecondRowAsAScalarSubqueryShould) {
    // The amount 0 of row 4 must stay apart from the null of row 2 and from the null for no row at
    // all. The condition l_amount > 1 picks rows 1, 3 and 5, so it has to fail.
    struct Case {
        const char* condition;
        db::Value value;
        bool fails;
    } cases[] = {
        {"l_id = 3", 2.5, false},
        {"l_id = 4", 0, false},
        {"l_id = 9", db::Value(), false},
        {"l_id = 2", db::Value(), false},   // the one row holds null
        {"l_amount > 1", db::Value(), true},
        {"l_id > 0", db::Value(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        const std::string sql = std::string("select (select single_row(l_amount) from t_typed where ") + c.condition +
                                ") as v";
        // The expected words are those of PostgreSQL's own subquery error, and the other engine
        // has to use them too.
        if (c.fails) {
            EXPECT_NE(ErrorOf([&] { conn_.Select(sql); }).find("more than one row returned by a subquery"),
                      std::string::npos);
            continue;
        }
        EXPECT_EQ(conn_.Select(sql).Row(0)[0], c.value);
    }
    EXPECT_EQ(conn_.Select("select (select single_row(c_type) from t_typed where l_id = 5) as v").Row(0)[0],
              db::Value("1,0,"));
}

TEST_P(CompatibilityTest, FunctionsStoredAgainChangeNothing) {
    // The tests above use these functions without creating them, so they are already there and
    // both calls store over existing ones.
    schema::CreateCompatibilityFunctions(conn_);
    schema::CreateCompatibilityFunctions(conn_);
    // Row 2 passes all three: its text is '3', its null amount becomes 9, and '3' is found at
    // position 1.
    EXPECT_EQ(Ids("c_type = 3 and nvl(l_amount, 9) = 9 and instr(c_type, '3') = 1"), std::vector<int64_t>{2});
}

INSTANTIATE_ON_ENGINES(CompatibilityTest);

}  // namespace
