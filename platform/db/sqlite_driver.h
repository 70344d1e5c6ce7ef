// The embedded engine: "Provider=SQLite;Data Source=<file>" over the sqlite3 library.
// The file is made when it does not exist yet; it runs with a write-ahead journal and
// waits up to 10 s for a lock another connection holds.
#pragma once

#include <memory>

#include "connection_string.h"
#include "driver.h"

namespace db {

std::unique_ptr<Driver> OpenSqliteDriver(const ConnectionString& connectionString);

}  // namespace db
