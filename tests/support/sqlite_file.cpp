#include "support/sqlite_file.h"

#include "db/connection.h"

namespace testsupport {

std::string NewSqliteDatabase(const std::filesystem::path& file) {
    const std::string connectionString = "Provider=SQLite;Data Source=" + file.string();
    db::Connection(connectionString).OpenOrCreate();
    return connectionString;
}

}  // namespace testsupport
