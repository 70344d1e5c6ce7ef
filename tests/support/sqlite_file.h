// A new SQLite database file for a test, made through the driver's create option as the
// host's create commands make theirs; every other open of a missing file fails.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Makes the empty database file (its folder must exist) and returns its connection string.
std::string NewSqliteDatabase(const std::filesystem::path& file);

}  // namespace testsupport
