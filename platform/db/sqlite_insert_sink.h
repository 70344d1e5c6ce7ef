// Rows appended to an SQLite table through one insert prepared for the sink, its values
// bound by position straight from each row: in an open transaction each row costs no
// more than the engine's own work.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/db_error.h"
#include "driver.h"

namespace db {

// How a sink reaches the session it writes on.
struct SqliteSessionAccess {
    std::function<sqlite3*()> usable;            // raises when closed or marked broken
    std::function<DbError(int code)> failure;    // the error of a failed call on the session
};

std::unique_ptr<RowSink> OpenSqliteInsertSink(SqliteSessionAccess session, const std::string& table,
                                              const std::vector<std::string>& columns);

}  // namespace db
