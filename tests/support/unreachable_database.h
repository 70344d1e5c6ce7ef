// A database of the engine that cannot be opened, for tests of what a missing direct-sales
// database does: a file in a folder that does not exist (SQLite), a database the server
// does not have (PostgreSQL).
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// onServer: a connection string of a database on the engine's server (PostgreSQL);
// folder: an existing folder of the test (SQLite).
std::string UnreachableDatabase(const std::string& engineName, const std::string& onServer,
                                const std::filesystem::path& folder);

}  // namespace testsupport
