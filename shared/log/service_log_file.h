// The service log file: GBK lines ended by CR LF, rolled over by line count or by day.
// A line reaches the system whole as it is written, never kept for a later call.
// Callers hold the owning logger's file lock. `alerts` is the owning logger's display
// queue, where a file that cannot be created is reported; it may be null.
#pragma once

#include <cstddef>

#include "velto/host_context.h"

namespace servicelog {

// Writes one line, its bytes ending with CR LF; every error inside is swallowed and the line is lost.
void WriteText(TServiceLogFile* file, const char* bytes, size_t length, TLockedLogList* alerts);
// Line-limit check, then the line in one system call as a rule, then LineCount + 1.
void WriteBytes(TServiceLogFile* file, const char* buffer, size_t count, TLockedLogList* alerts);
// Closes the current file and creates the next one. Throws std::system_error when the
// folder Dir cannot be created; a file that cannot be created sets Failed and is reported.
void OpenNewFile(TServiceLogFile* file, TLockedLogList* alerts);

}  // namespace servicelog
