#include "shared/service_log_clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace servicelog {

namespace {

LocalTime SystemLocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    LocalTime t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    t.Second = tm.tm_sec;
    t.Millisecond = static_cast<int>((duration_cast<milliseconds>(now.time_since_epoch()) % 1000).count());
    return t;
}

std::atomic<Clock> currentClock{&SystemLocalTime};

}  // namespace

LocalTime Now() { return currentClock.load()(); }

void SetClock(Clock clock) { currentClock.store(clock ? clock : &SystemLocalTime); }

std::string Stamp(const LocalTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d] ", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    return text;
}

std::string DateText(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", t.Year, t.Month, t.Day);
    return text;
}

std::string TimeText(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d%03d", t.Hour, t.Minute, t.Second, t.Millisecond);
    return text;
}

}  // namespace servicelog
