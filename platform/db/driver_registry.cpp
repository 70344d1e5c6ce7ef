/*
 * Chooses an engine by the connection string's Provider entry and hands the parsed string and the
 * mode to that engine's open function. Both failures list the known names, built from the same
 * table that the lookup walks.
 */
#include "db/driver_registry.h"

#include "db/ascii_case.h"
#include "db/connection_string.h"
#include "db/db_error.h"
#include "db/postgres/postgres_driver.h"
#include "db/sqlite/sqlite_driver.h"

namespace db {

namespace {

struct Provider {
    const char* name;
    std::unique_ptr<Driver> (*open)(const ConnectionString&, OpenMode);
};

// A new engine needs only a row here to be found and to appear in the error texts.
const Provider kProviders[] = {
    {"SQLite", OpenSqliteDriver},
    {"PostgreSQL", OpenPostgresDriver},
};

std::string KnownProviders() {
    std::string names;
    for (const Provider& provider : kProviders) names += (names.empty() ? "" : ", ") + std::string(provider.name);
    return names;
}

}  // namespace

std::unique_ptr<Driver> OpenDriver(const std::string& connectionString, OpenMode mode) {
    ConnectionString parsed(connectionString);
    const std::string name = parsed.Get("Provider");
    // Get returns empty text for an absent key and for "Provider=" alike, so both end here.
    if (name.empty())
        throw DbError("Provider cannot be found: the connection string names no provider (known: " +
                      KnownProviders() + ")");
    for (const Provider& provider : kProviders)
        if (EqualsIgnoreCase(provider.name, name)) return provider.open(parsed, mode);
    throw DbError("Provider cannot be found: '" + name + "' is no known provider (known: " +
                  KnownProviders() + ")");
}

}  // namespace db
