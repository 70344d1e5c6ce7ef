// What libpq takes from a connection string "Provider=PostgreSQL;...":
//   Data Source   "host[:port]/database", the host being a name, an address ("[::1]" for
//                 IPv6) or the folder of the server's socket ("/run/pg:5433/platform")
//   User ID       the role; Password its password; Initial Catalog the database
//   every keyword libpq knows (sslmode, connect_timeout, application_name, ...) as given.
// Other keys (Provider, Persist Security Info, ...) are dropped. The client always
// speaks UTF-8, as the whole program does, and a connection attempt gives up after 10 s
// unless told otherwise.
#pragma once

#include <string>
#include <vector>

#include "db/connection_string.h"

namespace db {

struct PostgresConnectParams {
    std::vector<std::string> keywords;
    std::vector<std::string> values;
};

// A Data Source not of the form above raises DbError; the message names the Data
// Source only, never the password.
PostgresConnectParams ToPostgresConnectParams(const ConnectionString& connectionString);

}  // namespace db
