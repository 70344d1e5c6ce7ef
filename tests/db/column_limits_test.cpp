// Column limits of a layout, checked before a row is written: texts by their GBK bytes,
// numbers by the digits their precision and scale leave, in the Oracle messages.
#include <gtest/gtest.h>

#include "db/column_limits.h"
#include "db/db_error.h"

namespace {

db::TableDef Layout() {
    return {"tsmssend1_DBSet",
            {db::Varchar("C_CONTENT", 10), db::Char("C_FLAG", 1), db::Numeric("F_AMOUNT", 5, 2),
             db::Numeric("N_SERIAL", 3)},
            {}};
}

struct Case {
    const char* name;
    db::Params row;
    const char* breach;   // the column refused, or "" when the row fits
};

TEST(ColumnLimits, EachValueAgainstItsColumn) {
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
        EXPECT_STREQ(e.what(),
                     "ORA-12899: value too large for column \"TSMSSEND1_DBSET\".\"C_CONTENT\" (actual: 25, maximum: 10)");
    }
    try {
        db::CheckColumnLimits(layout, {{"N_SERIAL", 1234}});
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "ORA-01438: value larger than specified precision allowed for this column");
    }
    EXPECT_NO_THROW(db::CheckColumnLimits(layout, {{"C_CONTENT", "ok"}}));
}

}  // namespace
