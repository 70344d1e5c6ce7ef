// An SQLite file that cannot be opened: the error names the file and why, as far as the
// file and its folder tell.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/connection.h"
#include "engines.h"
#include "support/temp_dir.h"

namespace {

std::string OpenError(const std::filesystem::path& file, bool create) {
    db::Connection connection("Provider=SQLite;Data Source=" + file.string());
    return dbtest::ErrorOf([&] { create ? connection.OpenOrCreate() : connection.Open(); });
}

// A new file has no folder to be made in.
TEST(SqliteOpen, ANewFileInAMissingFolderNamesTheFileAndTheFolder) {
    testsupport::TempDir temp;
    const std::filesystem::path file = temp / "host" / "platform.db";
    const std::string error = OpenError(file, true);
    EXPECT_TRUE(error.ends_with(file.string() + ": file not found: the folder " + (temp / "host").string() +
                                " does not exist"))
        << error;
}

// The database keeps its write-ahead log beside the file: a folder it cannot write in
// fails the open, for a file that is there as for a new one.
TEST(SqliteOpen, AFileInAReadOnlyFolderNamesTheFileAndTheFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes in a read-only folder";
    testsupport::TempDir temp;
    const std::filesystem::path folder = temp / "host";
    std::filesystem::create_directories(folder);
    db::Connection("Provider=SQLite;Data Source=" + (folder / "platform.db").string()).OpenOrCreate();
    std::filesystem::remove(folder / "platform.db-wal");
    std::filesystem::remove(folder / "platform.db-shm");
    ::chmod(folder.c_str(), 0555);
    for (const char* name : {"platform.db", "new.db"}) {
        const std::string error = OpenError(folder / name, true);
        EXPECT_NE(error.find((folder / name).string()), std::string::npos) << error;
        EXPECT_NE(error.find("the folder " + folder.string() + " is read-only"), std::string::npos) << error;
    }
    ::chmod(folder.c_str(), 0755);
}

}  // namespace
