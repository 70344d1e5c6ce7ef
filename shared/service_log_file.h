// The service log file: GBK lines ended by CR LF, rolled over by line count or by day.
// Callers hold the owning logger's file lock. `alerts` is the owning logger's display
// queue, where a file that cannot be created is reported; it may be null.
#pragma once

#include <cstddef>
#include <string>

#include "velto/host_context.h"

namespace servicelog {

// Writes a UTF-8 text as one GBK line (a character GBK lacks becomes "?").
void WriteLine(TServiceLogFile* file, const std::string& text, TLockedLogList* alerts);
// Writes bytes as one line; every error inside is swallowed and the line is lost.
void WriteText(TServiceLogFile* file, const char* bytes, size_t length, TLockedLogList* alerts);
// Line-limit check, then the bytes and CR LF, then LineCount + 1.
void WriteBytes(TServiceLogFile* file, const char* buffer, size_t count, TLockedLogList* alerts);
// Closes the current file and creates the next one. Throws std::system_error when the
// folder Dir cannot be created; a file that cannot be created sets Failed and is reported.
void OpenNewFile(TServiceLogFile* file, TLockedLogList* alerts);

}  // namespace servicelog
