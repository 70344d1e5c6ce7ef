// PostgreSQL's failures as the layer reports them: the SQLSTATE chooses the Oracle code
// the system reacts to (42P01 a missing table "ORA-00942", 23505 a duplicate key
// "ORA-00001", class 08 and the shutdown states 57P01 to 57P03 a lost connection
// "ORA-03113"), followed by the server's own text and its DETAIL after kDetailMark.
// libpq never puts a password into its messages, and neither do these.
#pragma once

#include <libpq-fe.h>

#include "db/db_error.h"

namespace db {

// A failed command: its result (may be null when no answer came) on the connection.
DbError PostgresCommandError(PGconn* connection, const PGresult* result);

// A failed connection attempt: lost when the server could not be reached or cannot take
// sessions (shutting down, starting up, in recovery), the server's refusal (role,
// password, database) as it stands otherwise.
DbError PostgresConnectError(PGconn* connection);

}  // namespace db
