// The server engine: "Provider=PostgreSQL;Data Source=host[:port]/database;User ID=...;
// Password=..." over libpq (keys: postgres_conninfo.h). Every statement outside a
// transaction commits by itself; inside one, a failed statement aborts the transaction,
// which the connection then rolls back whole, as on SQLite. Each statement text is
// prepared once per session and reused.
#pragma once

#include <memory>

#include "db/connection_string.h"
#include "db/driver.h"

namespace db {

// The database must exist on the server: mode makes no database.
std::unique_ptr<Driver> OpenPostgresDriver(const ConnectionString& connectionString, OpenMode mode);

}  // namespace db
