#include "shared/log/service_log.h"

#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include "shared/log/service_log_clock.h"
#include "shared/log/service_log_file.h"
#include "shared/log/service_log_queue.h"
#include "shared/text/gbk.h"

namespace servicelog {

namespace {

// A logger the host made without a file lock still writes whole lines.
std::mutex lockOfLoggersWithoutOne;

std::mutex& FileLock(TServiceLog* log) { return log->Lock ? *log->Lock : lockOfLoggersWithoutOne; }

// A line is made before the file lock is taken, with room at its head for the stamp: under
// the lock only the time is read (so that the day check, the stamp and the order of the
// lines agree) and the stamp put in.
std::string LineWithoutStamp(std::string_view message, std::string_view lineEnd = {}) {
    std::string line;
    line.reserve(kStampLength + message.size() + lineEnd.size());
    line.append(kStampLength, ' ').append(message).append(lineEnd);
    return line;
}

// The file's bytes of a line: a character GBK lacks becomes "?".
std::string FileLineWithoutStamp(std::string_view message) { return LineWithoutStamp(gbk::FromUtf8(message), "\r\n"); }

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
    std::string line = FileLineWithoutStamp(message);
    std::lock_guard lock(FileLock(log));
    const LocalTime now = Now();
    CheckDay(log, now);
    PutStamp(line.data(), now);
    WriteText(log->LogFile, line.data(), line.size(), log->List);
}

void AddLog(TServiceLog* log, int32_t colour, const std::string& message, bool displayOnly) {
    if (!log) return;
    const bool toFile = !displayOnly && log->LogFile;
    std::string text = LineWithoutStamp(message);
    std::string fileLine = toFile ? FileLineWithoutStamp(message) : std::string();
    std::lock_guard lock(FileLock(log));
    const LocalTime now = Now();
    CheckDay(log, now);
    PutStamp(text.data(), now);
    Enqueue(log->List, colour, std::move(text));
    if (!toFile) return;
    PutStamp(fileLine.data(), now);
    WriteText(log->LogFile, fileLine.data(), fileLine.size(), log->List);
}

}  // namespace servicelog
