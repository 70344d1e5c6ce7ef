#include "shared/log/service_log_clock.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>

namespace servicelog {

namespace {

// localtime_r takes a process-wide lock and walks the zone rules: a thread asks it once a
// second and keeps the answer.
const std::tm& LocalCalendar(std::time_t seconds) {
    thread_local std::time_t cachedSeconds = -1;
    thread_local std::tm cached{};
    if (seconds != cachedSeconds) {
        localtime_r(&seconds, &cached);
        cachedSeconds = seconds;
    }
    return cached;
}

LocalTime SystemLocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::tm& tm = LocalCalendar(system_clock::to_time_t(now));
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

// `value` as exactly `width` decimal digits with leading zeros; returns the end.
char* PutDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

bool SameSecond(const LocalTime& a, const LocalTime& b) {
    return a.Second == b.Second && a.Minute == b.Minute && a.Hour == b.Hour && a.Day == b.Day && a.Month == b.Month &&
           a.Year == b.Year;
}

// The stamp and the date of one second. Lines come many to a second and these are made
// under the file lock: a thread formats them once a second and copies them after.
struct SecondTexts {
    LocalTime second{-1};
    char stamp[kStampLength];
    char date[8];
};

const SecondTexts& TextsOf(const LocalTime& t) {
    thread_local SecondTexts cached;
    if (SameSecond(cached.second, t)) return cached;
    char* out = cached.stamp;
    *out++ = '[';
    out = PutDigits(out, t.Year, 4);
    *out++ = '-';
    out = PutDigits(out, t.Month, 2);
    *out++ = '-';
    out = PutDigits(out, t.Day, 2);
    *out++ = ' ';
    out = PutDigits(out, t.Hour, 2);
    *out++ = ':';
    out = PutDigits(out, t.Minute, 2);
    *out++ = ':';
    out = PutDigits(out, t.Second, 2);
    *out++ = ']';
    *out = ' ';
    out = PutDigits(cached.date, t.Year, 4);
    out = PutDigits(out, t.Month, 2);
    PutDigits(out, t.Day, 2);
    cached.second = t;
    return cached;
}

}  // namespace

LocalTime Now() { return currentClock.load()(); }

void SetClock(Clock clock) { currentClock.store(clock ? clock : &SystemLocalTime); }

void PutStamp(char* out, const LocalTime& t) { std::memcpy(out, TextsOf(t).stamp, kStampLength); }

std::string Stamp(const LocalTime& t) { return std::string(TextsOf(t).stamp, kStampLength); }

std::string DateText(const LocalTime& t) { return std::string(TextsOf(t).date, sizeof SecondTexts::date); }

std::string TimeText(const LocalTime& t) {
    std::string text(9, '0');
    char* out = PutDigits(text.data(), t.Hour, 2);
    out = PutDigits(out, t.Minute, 2);
    out = PutDigits(out, t.Second, 2);
    PutDigits(out, t.Millisecond, 3);
    return text;
}

}  // namespace servicelog
