// Hooks for tests of the code above the layer.
#pragma once

#include "db/connection.h"
#include "db/db_api.h"

namespace db::testing {

// From now on the open connection's statements fail as on a lost connection
// ("ORA-03114: not connected to ORACLE") until it is closed and opened again.
DB_API void MarkConnectionBroken(Connection& connection);

}  // namespace db::testing
