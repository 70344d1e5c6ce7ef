// The service log's clock and the texts it makes of the time: stamps, day and file-name parts.
#pragma once

#include <cstddef>
#include <string>

namespace servicelog {

// A moment in local time, as the log shows it.
struct LocalTime {
    int Year = 0;
    int Month = 0;        // 1 to 12
    int Day = 0;          // 1 to 31
    int Hour = 0;         // 0 to 23
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

using Clock = LocalTime (*)();

// The logger's "now": the system's local time unless a clock has been set.
LocalTime Now();
// Replaces the logger's clock (tests move the day without waiting); nullptr restores the system's.
void SetClock(Clock clock);

// Length of the stamp "[yyyy-mm-dd hh:mm:ss] ", the head of every log line (four-digit years).
constexpr size_t kStampLength = 22;

// Writes the stamp into the kStampLength bytes at `out`.
void PutStamp(char* out, const LocalTime& time);
// The stamp as a text.
std::string Stamp(const LocalTime& time);
// "yyyymmdd"
std::string DateText(const LocalTime& time);
// "hhmmsszzz"
std::string TimeText(const LocalTime& time);

}  // namespace servicelog
