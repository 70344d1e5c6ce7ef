#include "db/testing.h"

#include "db/db_error.h"
#include "db/driver.h"

namespace db::testing {

void MarkConnectionBroken(Connection& connection) {
    if (!connection.Connected()) throw DbError("Only an open connection can be broken");
    connection.driver().MarkBroken();
}

}  // namespace db::testing
