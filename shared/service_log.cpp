#include "shared/service_log.h"

#include <mutex>
#include <system_error>

#include "shared/service_log_clock.h"
#include "shared/service_log_file.h"
#include "shared/service_log_queue.h"

namespace servicelog {

namespace {

// A logger the host made without a file lock still writes whole lines.
std::mutex lockOfLoggersWithoutOne;

std::mutex& FileLock(TServiceLog* log) { return log->Lock ? *log->Lock : lockOfLoggersWithoutOne; }

// A daily file rolls over at the first line of a new day. When the folder cannot be made,
// Day stays as it was so that the next call tries again; the line still reaches the queue,
// and logging never breaks the caller's work.
void CheckDay(TServiceLog* log, const LocalTime& now) {
    TServiceLogFile* file = log->LogFile;
    if (!file || !file->Daily) return;
    const std::string today = DateText(now);
    if (file->Day == today) return;
    try {
        OpenNewFile(file, log->List);
        file->Day = today;
    } catch (const std::system_error&) {
    }
}

}  // namespace

void LogAlert(TServiceLog* log, const std::string& message) { AddLog(log, kAlertColour, message, false); }

void LogInfo(TServiceLog* log, const std::string& message) { AddLog(log, kInfoColour, message, false); }

void LogToFile(TServiceLog* log, const std::string& message) {
    if (!log || !log->LogFile) return;
    std::lock_guard lock(FileLock(log));
    const LocalTime now = Now();
    CheckDay(log, now);
    WriteLine(log->LogFile, Stamp(now) + message, log->List);
}

void AddLog(TServiceLog* log, int32_t colour, const std::string& message, bool displayOnly) {
    if (!log) return;
    std::lock_guard lock(FileLock(log));
    const LocalTime now = Now();
    CheckDay(log, now);
    const std::string line = Stamp(now) + message;
    Enqueue(log->List, colour, line);
    if (!displayOnly && log->LogFile) WriteLine(log->LogFile, line, log->List);
}

}  // namespace servicelog
