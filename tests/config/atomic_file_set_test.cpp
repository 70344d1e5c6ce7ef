/*
 * Exercises AtomicFileSet on real files in a temporary folder: Stage prepares new contents, Commit
 * puts them in place together. The tests cover success, a commit failing halfway, a set dropped
 * without commit, and targets that refuse writing. Each one checks the file contents and also the
 * full list of names, so a forgotten temporary file fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "shared/config/atomic_file_set.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileSetTest : public ::testing::Test {
protected:
    // Also called by hand inside a test, so it must work on a folder that is already there;
    // create_directory accepts an existing one.
    void SetUp() override {
        fs::create_directory(second.parent_path());
        fs::permissions(second.parent_path(), fs::perms::all);
        testsupport::WriteFile(first, "old first");
        testsupport::WriteFile(second, "old second");
    }

    // Every name in the folders, so that left-over temporary files show.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list; folders such as "sub" are listed too.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay ahead of the two paths, whose initialisers use it.
    testsupport::TempDir dir;
    fs::path first = dir / "first.ini";
    fs::path second = dir / "sub" / "second.ini";
};

}  // namespace

TEST_F(AtomicFileSetTest, AllFilesAreReplacedTogetherKeepingTheirPermissions) {
    fs::permissions(first, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path created = dir / "created.ini";
    {
        // The inner block ends the set's life before the names are checked, so whatever its
        // destructor leaves would show.
        AtomicFileSet files;
        files.Stage(first.string(), "new first");
        files.Stage(created.string(), "new file");
        EXPECT_EQ(testsupport::ReadFile(first), "old first");  // nothing in place before the commit
        files.Commit();
    }
    EXPECT_EQ(testsupport::ReadFile(first), "new first");
    EXPECT_EQ(testsupport::ReadFile(created), "new file");
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), (std::vector<std::string>{"created.ini", "first.ini", "second.ini", "sub"}));
}

TEST_F(AtomicFileSetTest, FailedSecondRenamePutsTheFirstFileBack) {
    const fs::path created = dir / "created.ini";
    // Undoing differs by case: a replaced file must get its old content back, a newly created one
    // must disappear.
    for (bool firstExisted : {true, false}) {
        SCOPED_TRACE(firstExisted);
        const fs::path target = firstExisted ? first : created;
        // Restores the folder "sub", which the previous round removed.
        SetUp();
        AtomicFileSet files;
        files.Stage(target.string(), "new first");
        files.Stage(second.string(), "new second");
        // The second folder vanishes with its staged file before the commit.
        fs::remove_all(second.parent_path());
        EXPECT_THROW(files.Commit(), std::runtime_error);
        EXPECT_EQ(testsupport::ReadFile(first), "old first");
        EXPECT_FALSE(fs::exists(created));
        // The set is still alive here, so the clean-up must come from the failed Commit and not
        // from the destructor.
        EXPECT_EQ(Names(), (std::vector<std::string>{"first.ini"}));
    }
}

TEST_F(AtomicFileSetTest, StagingWithoutCommitLeavesNothingBehind) {
    {
        AtomicFileSet files;
        files.Stage(first.string(), "never");
        // A failing Stage must not disturb the file staged before it, whose temporary copy goes
        // when the block ends.
        EXPECT_THROW(files.Stage((dir / "missing" / "x.ini").string(), "never"), std::runtime_error);
    }
    EXPECT_EQ(testsupport::ReadFile(first), "old first");
    EXPECT_EQ(Names(), (std::vector<std::string>{"first.ini", "second.ini", "sub"}));
}

TEST_F(AtomicFileSetTest, ReadOnlyFileOrFolderRefusesTheSave) {
    // The two targets refuse for different reasons: the first file is itself read-only, the second
    // is writable but lies in a folder that takes no new entries.
    fs::permissions(first, fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(second, fs::perms::all);  // only its folder refuses
    fs::permissions(second.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
    // Permission bits do not stop a privileged user. The body answers with a bool: false if a
    // Stage succeeds, if an error does not name its target, or if a file has changed.
    RUN_UNPRIVILEGED([this] {
        for (const fs::path& target : {first, second}) {
            AtomicFileSet files;
            try {
                files.Stage(target.string(), "new");
                return false;
            } catch (const std::runtime_error& e) {
                if (std::string(e.what()).find(target.string()) == std::string::npos) return false;
            }
        }
        return testsupport::ReadFile(first) == "old first" && testsupport::ReadFile(second) == "old second";
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"first.ini", "second.ini", "sub"}));
}
