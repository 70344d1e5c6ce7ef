/*
 * Names a database that cannot be opened; for SQLite the folder must be missing, since a missing
 * file alone could be created on opening.
 */
#include "support/unreachable_database.h"

#include "db/engines.h"

namespace testsupport {

std::string UnreachableDatabase(const std::string& engineName, const std::string& onServer,
                                const std::filesystem::path& folder) {
    if (engineName == "PostgreSQL") return dbtest::WithDatabase(onServer, "velto_no_such_database");
    return "Provider=SQLite;Data Source=" + (folder / "no_such_folder" / "directsales.db").string();
}

}  // namespace testsupport
