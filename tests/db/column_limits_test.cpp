// Column limits of a layout, checked before a row is written: texts by their GBK bytes,
// numbers by the digits their precision and scale leave, in the Oracle messages; and the
// layer's check of every write to a table whose layout is registered, on both engines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "db/ascii_case.h"
#include "db/column_limits.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/table_layouts.h"
#include "engines.h"
#include "schema/platform_schema.h"

namespace {

using dbtest::ErrorOf;

// The limits that the cases below work against: 10 bytes of content, one byte of flag, 5 - 2 = 3
// digits before the point of the amount, serials up to 999. The order of the columns counts too,
// for the first one breached is the one reported. The layout goes straight to the check functions;
// no table is made from it.
db::TableDef Layout() {
    return {"tsmssend1_DBSet",
            {db::Varchar("C_CONTENT", 10), db::Char("C_FLAG", 1), db::Numeric("F_AMOUNT", 5, 2),
             db::Numeric("N_SERIAL", 3)},
            {}};
}

struct Case {
    const char* name;
    // Names may differ in case from the layout's: c_content is checked as C_CONTENT.
    db::Params row;
    const char* breach;   // the column refused, or "" when the row fits
};

TEST(ColumnLimits, EachValueAgainstItsColumn) {
    // Numbers are rounded to the scale before their digits are counted: 999.996 becomes 1000.00
    // and has one digit too many, while 999.99 still fits. A text given to a numeric column is
    // read as a number where it is one, so "1000" is refused and "abc" passes.
    const std::vector<Case> cases = {
        {"ascii at the limit", {{"c_content", "0123456789"}}, ""},
        {"ascii over", {{"c_content", "0123456789A"}}, "C_CONTENT"},
        {"five Chinese characters are ten bytes", {{"c_content", "短信模板内"}}, ""},
        {"six are twelve", {{"c_content", "短信模板内容"}}, "C_CONTENT"},
        {"a character GBK lacks counts one", {{"c_content", "😀😀😀😀😀😀😀😀😀😀"}}, ""},
        {"fixed text", {{"C_FLAG", "10"}}, "C_FLAG"},
        {"null and empty pass", {{"c_content", db::Value()}, {"c_flag", ""}}, ""},
        {"three digits before the point", {{"f_amount", 999.99}}, ""},
        {"rounding to the scale carries over", {{"f_amount", 999.996}}, "F_AMOUNT"},
        {"negative the same", {{"f_amount", -1000}}, "F_AMOUNT"},
        {"integer at the limit", {{"n_serial", 999}}, ""},
        {"integer over", {{"n_serial", int64_t(1000)}}, "N_SERIAL"},
        {"number as text", {{"n_serial", "1000"}}, "N_SERIAL"},
        {"text that is no number is left to the engine", {{"n_serial", "abc"}}, ""},
        {"columns of no layout column are not checked", {{"c_other", std::string(50, 'x')}}, ""},
        {"the first in layout order", {{"n_serial", 5000}, {"c_content", std::string(20, 'x')}}, "C_CONTENT"},
    };
    const db::TableDef layout = Layout();
    for (const Case& c : cases) {
        const std::optional<db::ColumnLimitBreach> breach = db::FindColumnLimitBreach(layout, c.row);
        EXPECT_EQ(breach ? breach->column->name : std::string(), c.breach) << c.name;
    }
}

TEST(ColumnLimits, MessagesInTheDatabasesOwnStyle) {
    const db::TableDef layout = Layout();
    try {
        db::CheckColumnLimits(layout, {{"C_CONTENT", std::string(25, 'x')}});
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // The message puts the table name in capitals, tsmssend1_DBSet becoming TSMSSEND1_DBSET,
        // and gives the lengths in GBK bytes.
        EXPECT_STREQ(e.what(),
                     "ORA-12899: value too large for column \"TSMSSEND1_DBSET\".\"C_CONTENT\" (actual: 25, maximum: 10)");
    }
    try {
        db::CheckColumnLimits(layout, {{"N_SERIAL", 1234}});
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // The precision message names neither table nor column, so it is the same for each numeric
        // breach.
        EXPECT_STREQ(e.what(), "ORA-01438: value larger than specified precision allowed for this column");
    }
    EXPECT_NO_THROW(db::CheckColumnLimits(layout, {{"C_CONTENT", "ok"}}));
}

// Two bytes of GBK go to each Chinese character, so 51 times "名" is 102 bytes against a limit of
// 100.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The template tables of a new platform database, their layouts registered as the host does.
class WrittenColumnLimits : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        schema::RegisterPackages();
        schema::CreatePlatformDatabase(conn_, false);
    }

    int64_t Count(const std::string& table) { return conn_.Select("select count(*) from " + table).Row(0)[0].AsInteger(); }
};

// The names go in as given, so callers pass them in capitals; both numbers are GBK bytes.
std::string TooLarge(const std::string& table, const std::string& column, int actual, int maximum) {
    return "ORA-12899: value too large for column \"" + table + "\".\"" + column + "\" (actual: " +
           std::to_string(actual) + ", maximum: " + std::to_string(maximum) + ")";
}
const char kPrecision[] = "ORA-01438: value larger than specified precision allowed for this column";

TEST_P(WrittenColumnLimits, TemplateTablesRefuseTheSameValuesOnEveryEngine) {
    // Row 1 exists so that the update case has a row it could have changed.
    conn_.Execute("insert into tsms_taskds (l_smsid, c_taskname) values (1, 'first')");
    // Fifty characters are exactly 100 bytes and pass, six characters are 12 bytes against 10, and
    // 10000000000 has eleven digits. In the last case both columns are too long; C_TASKCODE is
    // reported although the statement names c_isuse first.
    struct Case {
        const char* sql;
        db::Params params;
        std::string error;   // "(no error)" when the row is written
    } cases[] = {
        {"insert into tsms_taskds (l_smsid, c_taskname) values (:id, :name)", {{"id", 2}, {"name", Repeat("名", 50)}},
         "(no error)"},
        {"insert into tsms_taskds (l_smsid, c_taskname) values (:id, :name)", {{"id", 3}, {"name", Repeat("名", 51)}},
         TooLarge("TSMS_TASKDS", "C_TASKNAME", 102, 100)},
        {"update tsms_taskds set c_isuse = '1', c_taskname = :name where l_smsid = :id",
         {{"id", 1}, {"name", Repeat("x", 101)}}, TooLarge("TSMS_TASKDS", "C_TASKNAME", 101, 100)},
        {"insert into TWX_SMSTASKDS_MACRO (L_SMSID, L_ORDER, C_WX_MACRONAME) values (:id, 1, :name)",
         {{"id", 1}, {"name", "颜色颜色颜色"}}, TooLarge("TWX_SMSTASKDS_MACRO", "C_WX_MACRONAME", 12, 10)},
        {"insert into tsms_taskmacrods (l_taskid, c_macro, l_serial) values (0, :macro, :serial)",
         {{"macro", "<m>"}, {"serial", int64_t(10000000000)}}, kPrecision},
        {"insert into tsms_task_datafmt (l_smsid, l_serial, c_format) values (100, 1, :format)",
         {{"format", Repeat("y", 501)}}, TooLarge("TSMS_TASK_DATAFMT", "C_FORMAT", 501, 500)},
        {"insert into TSMS_TASKPARAMDS (L_TASKID, L_SERIAL, C_VALUE) values (0, :serial, :value)",
         {{"serial", 1.5e10}, {"value", "v"}}, kPrecision},
        // The first breach in the layout's column order is the one reported.
        {"insert into tsms_task (l_smsid, c_isuse, c_taskcode) values (100, :flag, :code)",
         {{"flag", "10"}, {"code", Repeat("c", 21)}}, TooLarge("TSMS_TASK", "C_TASKCODE", 21, 20)},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { conn_.Execute(c.sql, c.params); }), c.error) << c.sql;
    EXPECT_EQ(Count("tsms_taskds"), 2);
    EXPECT_EQ(conn_.Select("select c_taskname from tsms_taskds where l_smsid = 1").Row(0)[0].AsString(), "first");
    // Each of these tables was sent nothing but refused inserts.
    for (const char* table : {"TWX_SMSTASKDS_MACRO", "tsms_taskmacrods", "tsms_task_datafmt", "TSMS_TASKPARAMDS", "tsms_task"})
        EXPECT_EQ(Count(table), 0) << table;
}

TEST_P(WrittenColumnLimits, AKeptStatementChecksEveryRunAndARefusalRollsItsTransactionBack) {
    db::Query insert(&conn_);
    insert.SetSQL("insert into tsms_taskds (l_smsid, c_content) values (:id, :content)");
    // The statement is set once and its parameter looked up once; the position then serves each
    // later run. The lookup ignores case, CONTENT finding :content.
    const std::optional<size_t> content = insert.ParamPosition("CONTENT");
    ASSERT_TRUE(content);
    // 2000 characters fill the 4000 bytes exactly and 2001 need 4002. The short third text shows
    // that a refusal leaves the kept statement fit to run again.
    for (const auto& [id, text] : {std::pair{1, Repeat("内", 2000)}, std::pair{2, Repeat("内", 2001)}, std::pair{3, std::string("x")}}) {
        insert.SetParam("id", id);
        insert.SetParamAt(*content, text);
        const std::string error = ErrorOf([&] { insert.ExecSQL(); });
        EXPECT_EQ(error, id == 2 ? TooLarge("TSMS_TASKDS", "C_CONTENT", 4002, 4000) : "(no error)") << id;
    }
    EXPECT_EQ(Count("tsms_taskds"), 2);

    {
        db::Transaction transaction(conn_);
        insert.SetParam("id", 4);
        insert.SetParamAt(*content, "kept until the refusal");
        insert.ExecSQL();
        insert.SetParam("id", 5);
        insert.SetParamAt(*content, Repeat("x", 4001));
        // Inside a transaction the refusal does more than keep its own row out: the commit fails
        // as well and row 4, already accepted, is lost with it, so the count stays at 2.
        EXPECT_THROW(insert.ExecSQL(), db::DbError);
        EXPECT_THROW(transaction.Commit(), db::DbError);
    }
    EXPECT_EQ(Count("tsms_taskds"), 2);
}

// The same table however the statement names it: with its schema, quoted, with an alias,
// several rows at once. Each is refused with the Oracle message before the engine sees it.
TEST_P(WrittenColumnLimits, EverySpellingOfARegisteredTableIsChecked) {
    conn_.Execute("insert into tsms_taskds (l_smsid, c_taskname) values (1, 'first')");
    // PostgreSQL's default schema is public, and SQLite calls its main database main.
    const std::string schema = EngineName() == "PostgreSQL" ? "public" : "main";
    const std::string tooLong = Repeat("名", 51);
    const std::string error = TooLarge("TSMS_TASKDS", "C_TASKNAME", 102, 100);
    // In the insert of several rows, row 3 would fit, yet it must be kept out with its neighbour.
    // In the last spelling the table named inside the comment must not be taken for the target.
    const std::string spellings[] = {
        "insert into " + schema + ".tsms_taskds (l_smsid, c_taskname) values (:id, :name)",
        "insert into \"tsms_taskds\" (l_smsid, c_taskname) values (:id, :name)",
        "insert into " + schema + ".\"tsms_taskds\" (\"l_smsid\", \"c_taskname\") values (:id, :name)",
        "insert into tsms_taskds (l_smsid, c_taskname) values (3, 'fits'), (:id, :name)",
        "update " + schema + ".tsms_taskds set c_taskname = :name where l_smsid = :id",
        "update \"tsms_taskds\" as t set c_taskname = :name where t.l_smsid = :id",
        "insert /* into tother */ into tsms_taskds -- a note\n (l_smsid, c_taskname) values (:id, :name)",
    };
    for (const std::string& sql : spellings)
        EXPECT_EQ(ErrorOf([&] { conn_.Execute(sql, {{"id", 1}, {"name", tooLong}}); }), error) << sql;
    EXPECT_EQ(Count("tsms_taskds"), 1);
    EXPECT_EQ(conn_.Select("select c_taskname from tsms_taskds").Row(0)[0].AsString(), "first");
}

// A table's layout registered after a statement on it was prepared is checked from then on.
TEST_P(WrittenColumnLimits, AStatementPreparedBeforeItsLayoutIsCheckedAfterwards) {
    // Process id and engine name make the table name this run's own, since a layout is registered
    // by table name with no connection given.
    const std::string table = "tlate_" + std::to_string(::getpid()) + "_" + EngineName();
    db::TableDef layout = {table, {db::Numeric("l_id", 10), db::Varchar("c_text", 20)}, {}};
    conn_.Execute(conn_.dialect().CreateTable(layout));
    db::Query insert(&conn_);
    insert.SetSQL("insert into " + table + " (l_id, c_text) values (:id, :text)");
    insert.SetParam("id", 1);
    // Five characters, 10 bytes: within the 20 the table was made with, so the first run passes.
    insert.SetParam("text", "长长长长长");
    insert.ExecSQL();

    // Just the layout shrinks to 8; the table keeps its 20. A refusal from here on can come from
    // the check alone.
    layout.columns[1] = db::Varchar("c_text", 8);
    db::RegisterTableLayout(layout);
    // SetSQL is not called again and text keeps its earlier value, so the same prepared statement
    // with the same 10 bytes is now refused; four characters, 8 bytes, pass.
    insert.SetParam("id", 2);
    EXPECT_EQ(ErrorOf([&] { insert.ExecSQL(); }), TooLarge(db::ToUpperAscii(table), "C_TEXT", 10, 8));
    insert.SetParam("text", "长长长长");
    EXPECT_EQ(ErrorOf([&] { insert.ExecSQL(); }), "(no error)");
    EXPECT_EQ(Count(table), 2);
}

// Given values the check cannot follow to their columns never reach a registered table;
// a statement that only reads it, or writes another table, runs as before.
TEST_P(WrittenColumnLimits, AWriteOfGivenValuesTheCheckCannotReadIsRefused) {
    conn_.Execute("insert into tsms_taskds (l_smsid, c_taskname) values (1, 'first')");
    // This table gets no registered layout, so writes to it are not checked.
    conn_.Execute("create table tother (l_id numeric(10), c_text varchar(400))");
    // The name is 102 bytes, over the 100 of C_TASKNAME, and would break the limit if one of these
    // writes got through unread.
    const db::Params params = {{"id", 2}, {"name", Repeat("名", 51)}};
    const std::string refused = "The statement writes given values to the table TSMS_TASKDS";
    // In the refused statements a given value passes through a function, an operator or a select,
    // so the check cannot tell what would land in which column. In those that run, the parameters
    // stand in a where clause and are merely compared.
    const struct {
        std::string sql;
        bool runs;
    } cases[] = {
        {"insert into tsms_taskds (l_smsid, c_taskname) values (:id, trim(:name))", false},
        {"update tsms_taskds set c_taskname = :name || '' where l_smsid = 1 and :id = 2", false},
        {"insert into tsms_taskds (l_smsid, c_taskname) select :id, :name from dual", false},
        {"with n as (select :name as v) insert into tsms_taskds (l_smsid, c_taskname) select :id, v from n", false},
        {"insert into tother (l_id, c_text) select l_smsid, c_taskname from tsms_taskds where l_smsid <> :id and "
         "c_taskname <> :name", true},
        {"update tsms_taskds set c_isuse = '0' where l_smsid = :id and c_taskname <> :name", true},
        {"delete from tsms_taskds where l_smsid = :id and c_taskname = :name", true},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf([&] { conn_.Execute(c.sql, params); });
        if (c.runs)
            EXPECT_EQ(error, "(no error)") << c.sql;
        else
            EXPECT_TRUE(error.starts_with(refused)) << c.sql << ": " << error;
    }
    // The second case would have matched row 1, since :id is 2, so the unchanged name shows it was
    // refused; the update and the delete that run match no row.
    EXPECT_EQ(Count("tsms_taskds"), 1);
    EXPECT_EQ(conn_.Select("select c_taskname from tsms_taskds").Row(0)[0].AsString(), "first");
}

// Tables made before the layer checked the limits carry checks that call lengthb; the
// function stays on both engines, so they keep accepting and refusing as they did.
TEST_P(WrittenColumnLimits, OlderTablesWithChecksCallingLengthbKeepWorking) {
    // No layout is registered for this table, so the check in the table itself decides: "名字" is 4
    // bytes and passes, "名字x" is 5 and fails though it has 3 characters.
    conn_.Execute("create table told_checks (c_name varchar(4) check (lengthb(c_name) <= 4))");
    EXPECT_EQ(ErrorOf([&] { conn_.Execute("insert into told_checks (c_name) values (:v)", {{"v", "名字"}}); }), "(no error)");
    EXPECT_NE(ErrorOf([&] { conn_.Execute("insert into told_checks (c_name) values (:v)", {{"v", "名字x"}}); }), "(no error)");
    EXPECT_EQ(Count("told_checks"), 1);
}

INSTANTIATE_ON_ENGINES(WrittenColumnLimits);

}  // namespace
