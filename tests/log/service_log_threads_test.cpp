// Many threads logging at once while the host drains the queue: whole lines, none lost,
// in the order of their stamps.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <set>
#include <thread>

#include "log/log_fixture.h"
#include "shared/log/service_log.h"
#include "shared/log/service_log_file.h"

namespace {

// Has to stay below 11, because the pattern further down reads the thread number as a single
// digit.
constexpr int kThreads = 8;
constexpr int kLinesPerThread = 250;

class ServiceLogThreads : public ServiceLogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ServiceLogThreads, EveryLineWholeAndPresentWithOneLinePerFile) {
    // Replaces the fixture's frozen clock, and does so before any thread starts.
    servicelog::SetClock(nullptr);  // real milliseconds: many roll-overs share one
    file.MaxLines = 1;
    file.KeepCurrentName = GetParam();
    servicelog::OpenNewFile(&file, &list);

    // Tells the draining thread when to stop. Each writer lowers it only after its last log call,
    // so zero means that all entries are in the queue.
    std::atomic<int> writersLeft{kThreads};
    // A plain variable is enough: only the host thread changes it, and it is read after that
    // thread has been joined.
    size_t drained = 0;
    std::thread host([&] {
        while (writersLeft.load() > 0) drained += Drain().size();
        // Entries may arrive between the loop's last drain and the moment the count reaches zero,
        // so one more drain is needed.
        drained += Drain().size();
    });
    const std::string padding(300, 'x');
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                const std::string message = "线程 " + std::to_string(t) + " line " + std::to_string(i) + " " + padding;
                // Odd numbers go to the queue and the file, even ones to the file only. That is
                // 125 of 250 per thread, 1000 queued entries in all.
                if (i % 2) servicelog::LogInfo(&log, message);
                else servicelog::LogToFile(&log, message);
            }
            --writersLeft;
        });
    for (auto& w : writers) w.join();
    host.join();
    EXPECT_EQ(drained, size_t(kThreads * kLinesPerThread / 2));

    // The four hex escapes are the GBK bytes of 线程. The pattern has to match a whole file, so an
    // empty file, a torn line or a second line fails.
    const std::regex line(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] \xCF\xDF\xB3\xCC (\d) line (\d+) x{300}\r\n)");
    std::set<std::pair<int, int>> seen;
    for (const auto& name : Files()) {
        const std::string content = Read(name);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(content, match, line)) << name << ": " << content;
        // The thread and line numbers identify a message; insert reports false when the same pair
        // turns up twice.
        EXPECT_TRUE(seen.insert({std::stoi(match[1]), std::stoi(match[2])}).second) << name;
    }
    // 8 times 250 gives 2000 different messages. With one line per file and no duplicates, this
    // shows that none was lost.
    EXPECT_EQ(seen.size(), size_t(kThreads * kLinesPerThread));
    EXPECT_FALSE(file.Failed);
}

// A clock a second later at every reading: the stamps of one file rise line by line only
// when each line reads the time while it holds the file lock.
std::atomic<int> secondsRead{0};

servicelog::LocalTime OneSecondPerReading() {
    // The atomic increment gives each caller its own number. Reading 3661 becomes 01:01:01: 3661 /
    // 3600 is 1, 61 % 60 is 1 and 3661 % 60 is 1.
    const int n = secondsRead++;
    return {2024, 3, 5, n / 3600, n / 60 % 60, n % 60, 0};
}

TEST_F(ServiceLogTest, StampsRiseInTheOrderOfTheFileLines) {
    secondsRead = 0;
    servicelog::SetClock(&OneSecondPerReading);
    // The clock never leaves 5 March, so daily mode keeps all 2000 lines in one file, where the
    // limit of 100 lines would have split them.
    file.Daily = true;
    const std::string padding(200, 'x');
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < kLinesPerThread; ++i) servicelog::LogToFile(&log, padding);
        });
    for (auto& w : writers) w.join();

    ASSERT_EQ(Files().size(), 1u);
    const std::string content = Read(Files()[0]);
    const std::string lineEnd = padding + "\r\n";
    std::string previous;
    size_t lines = 0;
    // All lines have the same length, one stamp plus one padded line end, so the file can be
    // walked in fixed steps.
    for (size_t at = 0; at < content.size(); at += servicelog::kStampLength + lineEnd.size(), ++lines) {
        const std::string stamp = content.substr(at, servicelog::kStampLength);
        // The stamp's fields are padded with zeros and run from year to second, so comparing text
        // compares time. Two threads that read the clock in one order and wrote in the other would
        // break the rise.
        ASSERT_GT(stamp, previous) << "line " << lines;
        ASSERT_EQ(content.compare(at + stamp.size(), lineEnd.size(), lineEnd), 0) << "line " << lines;
        previous = stamp;
    }
    EXPECT_EQ(lines, size_t(kThreads * kLinesPerThread));
}

INSTANTIATE_TEST_SUITE_P(Names, ServiceLogThreads, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KeepCurrentName" : "Dated"; });

}  // namespace
