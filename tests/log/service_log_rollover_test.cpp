// Roll-over of the log file by line count and by day, and the names the files get.
#include <gtest/gtest.h>

#include "log/log_fixture.h"
#include "shared/log/service_log.h"
#include "shared/log/service_log_file.h"

namespace {

using Names = std::vector<std::string>;

// The limit is compared before a line is written: lines one to three fill the first file, and the
// fourth finds the count at 3 and opens another.
TEST_F(ServiceLogTest, FourthLineOfThreeStartsAFileNamedWithItsMoment) {
    file.MaxLines = 3;
    servicelog::OpenNewFile(&file, &list);  // Orvane_20240305070809000.log
    // The clock moves on after the opening, so a name taken from the time of a written line would
    // show up as 070810000.
    At(2024, 3, 5, 7, 8, 10);
    std::string firstThree;
    for (const char* message : {"one", "two", "three"}) {
        servicelog::LogToFile(&log, message);
        firstThree += FileLine(message);
    }
    // 07:08:11.500 becomes 070811500 in the new name, milliseconds included.
    At(2024, 3, 5, 7, 8, 11, 500);
    servicelog::LogToFile(&log, "four");

    ASSERT_EQ(Files(), (Names{"Orvane_20240305070809000.log", "Orvane_20240305070811500.log"}));
    EXPECT_EQ(Read("Orvane_20240305070809000.log"), firstThree);
    EXPECT_EQ(Read("Orvane_20240305070811500.log"), FileLine("four"));
    // The line that caused the roll-over is already counted in the new file.
    EXPECT_EQ(file.LineCount, 1);
}

// The dated name goes to the full file here and not to the new one. It carries the moment of the
// roll-over, 07:08:11.500, although the lines inside are stamped 07:08:09.
TEST_F(ServiceLogTest, KeepingTheCurrentNameArchivesTheFullFileWithTheRollOverMoment) {
    file.MaxLines = 3;
    file.KeepCurrentName = true;
    servicelog::OpenNewFile(&file, &list);
    std::string firstThree;
    for (const char* message : {"one", "two", "three"}) {
        servicelog::LogToFile(&log, message);
        firstThree += FileLine(message);
    }
    At(2024, 3, 5, 7, 8, 11, 500);
    servicelog::LogToFile(&log, "four");

    ASSERT_EQ(Files(), (Names{"Orvane.log", "Orvane_20240305070811500.log"}));
    EXPECT_EQ(Read("Orvane_20240305070811500.log"), firstThree);
    EXPECT_EQ(Read("Orvane.log"), FileLine("four"));
}

// With a limit of 0 a count of 0 has already reached it, so even the file opened in advance stays
// empty: two lines leave three files.
TEST_F(ServiceLogTest, NoLineLimitStartsAFileForEveryLine) {
    file.MaxLines = 0;
    servicelog::OpenNewFile(&file, &list);
    // The clock advances with every line, which keeps the three names distinct without a counter.
    for (int second : {10, 11}) {
        At(2024, 3, 5, 7, 8, second);
        servicelog::LogToFile(&log, "line");
    }
    ASSERT_EQ(Files(), (Names{"Orvane_20240305070809000.log", "Orvane_20240305070810000.log", "Orvane_20240305070811000.log"}));
    EXPECT_EQ(Read("Orvane_20240305070809000.log"), "");
    EXPECT_EQ(Read("Orvane_20240305070811000.log"), FileLine("line"));
}

TEST_F(ServiceLogTest, DailyWithCurrentNameArchivesTheClosingDay) {
    file.Daily = true;
    file.KeepCurrentName = true;
    file.MaxLines = 1;  // not compared in daily mode
    At(2024, 3, 5, 23, 59, 58);
    servicelog::LogInfo(&log, "late a");  // an empty Day differs too: the first file
    std::string closingDay = FileLine("late a");
    servicelog::LogInfo(&log, "late b");
    closingDay += FileLine("late b");
    EXPECT_EQ(file.Day, "20240305");
    // Two lines in one file under a limit of 1 show that the limit plays no part here.
    EXPECT_EQ(file.LineCount, 2);

    // The archive name comes from the stored Day, 20240305, and not from the clock, which already
    // says 6 March.
    At(2024, 3, 6, 0, 0, 1);
    servicelog::LogInfo(&log, "early");

    ASSERT_EQ(Files(), (Names{"Orvane.log", "Orvane_20240305.log"}));
    EXPECT_EQ(Read("Orvane_20240305.log"), closingDay);
    EXPECT_EQ(Read("Orvane.log"), FileLine("early"));
    EXPECT_EQ(file.Day, "20240306");
}

// Without a current name nothing is moved at midnight: the old file keeps its name, and the new
// one gets the full moment of the first line of the new day, 08:30:15.250.
TEST_F(ServiceLogTest, DailyWithoutCurrentNameNamesTheNewFileWithTheNewDayAndMoment) {
    file.Daily = true;
    At(2024, 3, 5, 10, 0, 0);
    // This first line opens the file itself, because Day starts out empty.
    servicelog::LogInfo(&log, "first day");
    At(2024, 3, 6, 8, 30, 15, 250);
    servicelog::LogInfo(&log, "second day");

    ASSERT_EQ(Files(), (Names{"Orvane_20240305100000000.log", "Orvane_20240306083015250.log"}));
    EXPECT_EQ(Read("Orvane_20240306083015250.log"), FileLine("second day"));
    EXPECT_EQ(file.Day, "20240306");
}

TEST_F(ServiceLogTest, RefusedArchiveMoveKeepsEveryLineInTheCurrentFile) {
    file.Daily = true;
    file.KeepCurrentName = true;
    // Starting a day earlier makes 20240304 the day to be archived, and the file written below
    // takes exactly that name.
    At(2024, 3, 4, 12, 0, 0);
    servicelog::LogInfo(&log, "kept");
    const std::string kept = FileLine("kept");
    // An archive of that day exists already and is never replaced.
    testsupport::WriteFile(std::filesystem::path(file.Dir) / "Orvane_20240304.log", "archived\r\n");

    At(2024, 3, 5, 12, 0, 0);
    servicelog::LogInfo(&log, "next day");

    ASSERT_EQ(Files(), (Names{"Orvane.log", "Orvane_20240304.log"}));
    EXPECT_EQ(Read("Orvane_20240304.log"), "archived\r\n");
    // The lines of both days end up in Orvane.log. Day still advances, so the next line of 5 March
    // does not ask for the move again.
    EXPECT_EQ(Read("Orvane.log"), kept + FileLine("next day"));
    EXPECT_FALSE(file.Failed);
    EXPECT_EQ(file.Day, "20240305");
}

// Two roll-overs in one millisecond: the second dated name gets a counter, and no file
// is emptied or replaced.
struct SameMomentCase {
    bool keepCurrentName;
    Names files;
};

class ServiceLogSameMoment : public ServiceLogTest, public ::testing::WithParamInterface<SameMomentCase> {};

// The clock stands still at 07:08:09. In the dated case "a" fills the opened file, "b" opens _1
// and "c" opens _2. With a current name, "b" first moves "a" to the plain dated name, "c" moves
// "b" to _1, and "c" itself stays in Orvane.log.
TEST_P(ServiceLogSameMoment, DatedNameInUseGetsACounter) {
    file.MaxLines = 1;
    file.KeepCurrentName = GetParam().keepCurrentName;
    servicelog::OpenNewFile(&file, &list);
    for (const char* message : {"a", "b", "c"}) servicelog::LogToFile(&log, message);

    const Names& expected = GetParam().files;
    ASSERT_EQ(Files(), expected);
    std::string all;
    for (const auto& name : expected) all += Read(name);
    // The three lines are equally long, so the total size rules out lost or doubled text, and the
    // search below shows that each message is there.
    EXPECT_EQ(all.size(), 3 * FileLine("a").size());
    for (const char* message : {"a", "b", "c"}) EXPECT_NE(all.find(FileLine(message)), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ServiceLogSameMoment,
    ::testing::Values(
        SameMomentCase{false, {"Orvane_20240305070809000.log", "Orvane_20240305070809000_1.log", "Orvane_20240305070809000_2.log"}},
        SameMomentCase{true, {"Orvane.log", "Orvane_20240305070809000.log", "Orvane_20240305070809000_1.log"}}),
    [](const auto& info) { return info.param.keepCurrentName ? "KeepCurrentName" : "Dated"; });

}  // namespace
