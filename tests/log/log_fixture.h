// A logger wired as a host wires it, over a fresh folder, with a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "shared/log/service_log_clock.h"
#include "support/temp_dir.h"
#include "velto/host_context.h"

class ServiceLogTest : public ::testing::Test {
protected:
    ServiceLogTest();
    ~ServiceLogTest() override;

    // Sets the logger's "now".
    static void At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
    static servicelog::LocalTime Time();

    // Names of the files in the log folder, sorted.
    std::vector<std::string> Files() const;
    // Bytes of one file of the log folder.
    std::string Read(const std::string& name) const;
    // Takes the queued entries out, oldest first.
    std::vector<TLogContent> Drain();

    // The GBK bytes of a file line stamped with the time now set.
    static std::string FileLine(const std::string& message);
    // The UTF-8 text of a queue entry stamped with the time now set.
    static std::string Stamped(const std::string& message);

    testsupport::TempDir temp;
    TLockedLogList list;
    std::mutex lock;
    TServiceLogFile file;
    TServiceLog log;
};
