// velto-host create-ds-demo: a new direct-sales database, filled with demo records, and
// the SMS interface table mapped in database mode: a local interface table, its
// tsms_synonym row and DSDataSet.ini with the connection string, so that each pass of the
// engine copies the new records before it generates.
#pragma once

#include <string>

#include "host_session.h"

// database: an SQLite file or a connection string as --db takes them; directsales.db in
// the host folder when empty (an existing file is replaced; a PostgreSQL database must be
// empty). rows: the number of direct-sales records; 200 when empty.
int CreateDsDemo(HostSession& session, const std::string& database, const std::string& rows);
