// The text of a one-row insert, "insert into T (a, b) values (:a, :b)": each value is the
// mark of its column's name, so that the positions follow the columns' order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/db_api.h"

namespace db {

// What stands between the statement's parts, for a statement laid out in lines of its own.
struct InsertSqlLayout {
    std::string_view afterInto = " ";
    std::string_view beforeColumns = " ";
    std::string_view beforeValues = " ";
    std::string_view afterValues = " ";
};

DB_API std::string InsertValuesSql(std::string_view table, const std::vector<std::string>& columns,
                                   const InsertSqlLayout& layout = {});
// The row's names are the columns.
DB_API std::string InsertValuesSql(std::string_view table, const Params& row);

}  // namespace db
