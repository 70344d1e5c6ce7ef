/*
 * Assembles a one-row insert, building the column list and the mark list in the same pass so that
 * their positions agree.
 */
#include "db/insert_sql.h"

namespace db {

std::string InsertValuesSql(std::string_view table, const std::vector<std::string>& columns,
                            const InsertSqlLayout& layout) {
    std::string names, marks;
    for (const std::string& column : columns) {
        names += (names.empty() ? "" : ", ") + column;
        marks += (marks.empty() ? ":" : ", :") + column;
    }
    // The keywords carry no blanks of their own, so the layout must supply the separators.
    std::string sql = "insert into";
    sql.append(layout.afterInto).append(table).append(layout.beforeColumns);
    sql += "(" + names + ")";
    sql.append(layout.beforeValues).append("values").append(layout.afterValues);
    return sql + "(" + marks + ")";
}

// Uses only the row's names, in its order; the values are bound elsewhere.
std::string InsertValuesSql(std::string_view table, const Params& row) {
    std::vector<std::string> columns;
    columns.reserve(row.size());
    for (const Param& param : row) columns.push_back(param.name);
    return InsertValuesSql(table, columns);
}

}  // namespace db
