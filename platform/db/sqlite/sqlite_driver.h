// The embedded engine: "Provider=SQLite;Data Source=<file>" over the sqlite3 library.
// A file that does not exist is made only when the mode asks for it; otherwise opening
// fails with "<file>: file not found". The database runs with a write-ahead journal and
// waits up to 10 s for a lock another connection holds.
#pragma once

#include <memory>

#include "db/connection_string.h"
#include "db/driver.h"

namespace db {

std::unique_ptr<Driver> OpenSqliteDriver(const ConnectionString& connectionString, OpenMode mode);

}  // namespace db
