// What each logging operation puts on the display queue and into the file.
#include <gtest/gtest.h>

#include "log/log_fixture.h"
#include "shared/log/service_log.h"
#include "shared/log/service_log_file.h"

namespace {

// Opens the log file before the test body runs, at the fixture's 07:08:09, so a test may move the
// clock without changing the file's name.
class ServiceLogLines : public ServiceLogTest {
protected:
    ServiceLogLines() { servicelog::OpenNewFile(&file, &list); }
    // Takes the first name in sorted order. That is the file being written only while no roll-over
    // has happened, which the fixture's limit of 100 lines ensures for the short tests here.
    std::string Current() const { return Read(Files().front()); }
};

TEST_F(ServiceLogLines, AlertAndInfoQueueOneEntryEachAndWriteTheSameText) {
    // An hour other than the one the file was opened at shows that the stamp is read per line.
    At(2024, 3, 5, 17, 8, 9);
    servicelog::LogAlert(&log, "alert");
    servicelog::LogInfo(&log, "info");

    auto entries = Drain();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Color, 255);
    EXPECT_EQ(entries[0].Text, "[2024-03-05 17:08:09] alert");
    EXPECT_EQ(entries[1].Color, 32768);
    EXPECT_EQ(entries[1].Text, "[2024-03-05 17:08:09] info");
    // The queue text can be compared with the file bytes directly because ASCII is the same in
    // UTF-8 and GBK.
    EXPECT_EQ(Current(), entries[0].Text + "\r\n" + entries[1].Text + "\r\n");
    EXPECT_EQ(file.LineCount, 2);
}

TEST_F(ServiceLogLines, LogToFileQueuesNothing) {
    servicelog::LogToFile(&log, "select 1 from dual");
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(Current(), FileLine("select 1 from dual"));
}

TEST_F(ServiceLogLines, DisplayOnlyEntryStaysOutOfTheFile) {
    // The last argument keeps the entry out of the file; with false it would go to both places.
    servicelog::AddLog(&log, 255, "shown only", true);
    auto entries = Drain();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, Stamped("shown only"));
    EXPECT_EQ(Current(), "");
}

TEST_F(ServiceLogLines, EmptyMessageStillWritesStampAndLineEnd) {
    servicelog::LogToFile(&log, "");
    // The stamp ends with a blank, which therefore stands before the line end even when there is
    // no message.
    EXPECT_EQ(Current(), "[2024-03-05 07:08:09] \r\n");
}

TEST_F(ServiceLogLines, FileGetsGbkAndQueueKeepsUtf8) {
    // 😀 has no GBK code.
    servicelog::LogInfo(&log, "中文日志 😀");
    // Each of the four Chinese characters takes two GBK bytes. The emoji is replaced by a single
    // question mark, while the queue below keeps it as it was passed in.
    EXPECT_EQ(Current(), "[2024-03-05 07:08:09] \xD6\xD0\xCE\xC4\xC8\xD5\xD6\xBE ?\r\n");
    EXPECT_EQ(Drain().at(0).Text, "[2024-03-05 07:08:09] 中文日志 😀");
}

TEST_F(ServiceLogLines, LongMessageIsWrittenWhole) {
    // One mebibyte, 1,048,576 characters, would reveal a fixed buffer or a write that stops part
    // of the way.
    const std::string message(1 << 20, 'x');
    servicelog::LogToFile(&log, message);
    EXPECT_EQ(Current(), FileLine(message));
}

TEST_F(ServiceLogLines, StampFollowsEveryFieldOfTheClockButTheMilliseconds) {
    // Each moment differs from the one before in one field only.
    const servicelog::LocalTime moments[] = {
        {2024, 3, 5, 7, 8, 9, 0},   {2024, 3, 5, 7, 8, 9, 999}, {2024, 3, 5, 7, 8, 10, 999}, {2024, 3, 5, 7, 9, 10, 999},
        {2024, 3, 5, 8, 9, 10, 999}, {2024, 3, 6, 8, 9, 10, 999}, {2024, 4, 6, 8, 9, 10, 999}, {2025, 4, 6, 8, 9, 10, 999},
    };
    // Written out by hand and paired with the moments by index, because expectations built with
    // Stamped would use the same formatting code that is being checked. The first two are equal,
    // since only the milliseconds differ.
    const char* stamps[] = {
        "[2024-03-05 07:08:09] ", "[2024-03-05 07:08:09] ", "[2024-03-05 07:08:10] ", "[2024-03-05 07:09:10] ",
        "[2024-03-05 08:09:10] ", "[2024-03-06 08:09:10] ", "[2024-04-06 08:09:10] ", "[2025-04-06 08:09:10] ",
    };
    std::string expected;
    for (size_t i = 0; i < std::size(moments); ++i) {
        const auto& m = moments[i];
        At(m.Year, m.Month, m.Day, m.Hour, m.Minute, m.Second, m.Millisecond);
        servicelog::LogToFile(&log, "x");
        expected += std::string(stamps[i]) + "x\r\n";
    }
    EXPECT_EQ(Current(), expected);
}

// The calls with a null logger have no expectation of their own: the test passes when they return.
TEST_F(ServiceLogTest, NullLoggerAndMissingMembersAreHarmless) {
    servicelog::LogAlert(nullptr, "a");
    servicelog::LogInfo(nullptr, "a");
    servicelog::LogToFile(nullptr, "a");
    servicelog::AddLog(nullptr, 255, "a", false);
    servicelog::WriteText(nullptr, "a\r\n", 3, &list);
    servicelog::OpenNewFile(nullptr, &list);

    // Only the queue is set, so the alert is queued and the file line has nowhere to go, which
    // leaves one entry.
    TServiceLog queueOnly;
    queueOnly.List = &list;
    servicelog::LogAlert(&queueOnly, "queued");
    servicelog::LogToFile(&queueOnly, "nowhere");
    EXPECT_EQ(Drain().size(), 1u);

    // No queue and no lock of its own: the file still gets whole lines.
    servicelog::OpenNewFile(&file, nullptr);
    TServiceLog fileOnly;
    fileOnly.LogFile = &file;
    servicelog::LogInfo(&fileOnly, "written");
    EXPECT_EQ(Read(Files().front()), FileLine("written"));
}

}  // namespace
