// A log folder or file that cannot be made, and a file another opener holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "log/log_fixture.h"
#include "shared/log/service_log.h"
#include "shared/log/service_log_file.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// The folder is part of the text, so build it after file.Dir has its final value.
std::string CreationAlert(const std::string& dir) { return "打开日志文件" + dir + "出错,无法记录日志"; }

// Two levels are absent, "missing" and "logs". The logger makes only the last one, so the opening
// fails until the parent exists.
TEST_F(ServiceLogTest, DayCheckWithoutAFolderLosesTheFileLineAndTriesAgainNextCall) {
    file.Dir = (temp.path() / "missing" / "logs").string();
    file.Daily = true;
    // The fixture's clock says 5 March, so a Day of 4 March makes the first call due for a new
    // file.
    file.Day = "20240304";

    servicelog::LogAlert(&log, "shown anyway");
    EXPECT_FALSE(fs::exists(file.Dir));
    // Day keeps its old value and Failed stays false. That is what makes the next call try again,
    // since the day still differs from the clock's.
    EXPECT_EQ(file.Day, "20240304");
    EXPECT_FALSE(file.Failed);
    auto entries = Drain();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, Stamped("shown anyway"));

    // Only the parent is made here; "logs" is left for the logger to create.
    fs::create_directory(temp.path() / "missing");
    servicelog::LogToFile(&log, "after the parent came");
    EXPECT_EQ(file.Day, "20240305");
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0]), FileLine("after the parent came"));
}

TEST_F(ServiceLogTest, LineLimitWithoutAFolderLosesTheLineAndTriesAgainNextLine) {
    file.Dir = (temp.path() / "missing" / "logs").string();
    file.MaxLines = 1;
    // One line counted against a limit of one makes the next line ask for a new file, without any
    // change of day.
    file.LineCount = 1;

    servicelog::LogToFile(&log, "lost");
    EXPECT_FALSE(fs::exists(file.Dir));
    EXPECT_EQ(file.Handle, -1);

    fs::create_directory(temp.path() / "missing");
    servicelog::LogToFile(&log, "written");
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0]), FileLine("written"));
}

TEST_F(ServiceLogTest, FolderInAReadOnlyParentIsNotMade) {
    const fs::path parent = temp.path() / "read-only";
    fs::create_directory(parent);
    // Read and execute without write: the parent can be listed and entered, but nothing can be
    // created in it.
    fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    file.Dir = (parent / "logs").string();
    file.Daily = true;
    file.Day = "20240304";

    // Permission bits do not stop root, so the call has to run without privileges. The conditions
    // are joined into the one result the lambda returns.
    RUN_UNPRIVILEGED([this] {
        servicelog::LogInfo(&log, "shown anyway");
        return !fs::exists(file.Dir) && file.Day == "20240304" && Drain().size() == 1;
    });
}

TEST_F(ServiceLogTest, FileInAReadOnlyFolderIsReportedOnTheQueue) {
    fs::create_directory(file.Dir);
    fs::permissions(file.Dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Day is still empty and so differs from any date, which makes the first line open a file.
    file.Daily = true;

    RUN_UNPRIVILEGED([this] {
        servicelog::LogInfo(&log, "lost in the file");
        auto entries = Drain();
        // Here the folder exists and the file is what cannot be made, which does set Failed. The
        // alert about it is queued ahead of the line that caused the opening, hence two entries in
        // this order.
        return file.Failed && file.Handle < 0 && Files().empty() && entries.size() == 2 &&
               entries[0].Color == 255 && entries[0].Text == Stamped(CreationAlert(file.Dir)) &&
               entries[1].Text == Stamped("lost in the file");
    });
}

TEST_F(ServiceLogTest, RollOverWhoseMoveIsRefusedKeepsWritingToTheCurrentFile) {
    file.KeepCurrentName = true;
    file.MaxLines = 1;
    // The count has already reached the limit.
    file.LineCount = 1;  // the next line rolls over
    fs::create_directory(file.Dir);
    const fs::path current = fs::path(file.Dir) / "Orvane.log";
    testsupport::WriteFile(current, "kept\r\n");
    // The file itself stays writable for everybody. Only the rename needs write access to the
    // folder, so the move fails while appending still works.
    fs::permissions(current, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    // A folder the logger may not change: the move to the archive name is refused for
    // another reason than an existing archive.
    fs::permissions(file.Dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);

    RUN_UNPRIVILEGED([this] {
        servicelog::LogToFile(&log, "next");
        // The file now holds two lines but LineCount is 1: the count starts again at the roll-over
        // even when the old file is kept.
        return Files() == std::vector<std::string>{"Orvane.log"} && Read("Orvane.log") == "kept\r\n" + FileLine("next") &&
               !file.Failed && file.Handle >= 0 && file.LineCount == 1;
    });
}

TEST_F(ServiceLogTest, FileHeldByAnotherOpenerCountsAsFailedUntilTheNextRollOver) {
    file.Daily = true;
    file.KeepCurrentName = true;
    file.Day = "20240304";
    fs::create_directory(file.Dir);
    const fs::path current = fs::path(file.Dir) / "Orvane.log";
    testsupport::WriteFile(current, "kept\r\n");
    // The day's archive exists, so the current file stays and is opened again, while
    // another open file description holds its lock.
    testsupport::WriteFile(fs::path(file.Dir) / "Orvane_20240304.log", "archived\r\n");
    // An flock belongs to the open file description, so this second opening in the same process
    // conflicts with the logger's just as another process would.
    const int other = ::open(current.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    // The change from 4 to 5 March calls for the name Orvane_20240304.log, which is taken, so the
    // logger falls back to the current file and meets the lock.
    servicelog::LogInfo(&log, "lost in the file");
    EXPECT_TRUE(file.Failed);
    EXPECT_LT(file.Handle, 0);
    auto entries = Drain();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Color, 255);
    EXPECT_EQ(entries[0].Text, Stamped(CreationAlert(file.Dir)));
    // The day has not changed since the failure, so nothing is opened again and the line is
    // dropped without reaching either file.
    servicelog::LogToFile(&log, "lost too");
    EXPECT_EQ(Read("Orvane.log"), "kept\r\n");
    EXPECT_EQ(Read("Orvane_20240304.log"), "archived\r\n");

    ::close(other);
    // A new day brings the next attempt, now that the lock is gone. The archive is named 20240305,
    // which shows that Day had moved on although the opening failed, and it holds only "kept"
    // because both lines of that day were lost.
    At(2024, 3, 6, 12, 0, 0);
    servicelog::LogInfo(&log, "written again");
    EXPECT_GE(file.Handle, 0);
    EXPECT_TRUE(file.Failed);  // the library never clears it
    EXPECT_EQ(Read("Orvane_20240305.log"), "kept\r\n");
    EXPECT_EQ(Read("Orvane.log"), FileLine("written again"));
}

}  // namespace
