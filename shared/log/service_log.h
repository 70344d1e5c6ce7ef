// The host's service logger: alert and information lines go to the display queue and
// the log file, detail lines to the file only. Any thread may call these at any time;
// a null logger is ignored, and no fault of the log file reaches the caller.
#pragma once

#include <cstdint>
#include <string>

#include "velto/host_context.h"

namespace servicelog {

// An error line, shown red.
void LogAlert(TServiceLog* log, const std::string& message);
// A progress line, shown green.
void LogInfo(TServiceLog* log, const std::string& message);
// A detail line (a failing statement and the like), written to the file only.
void LogToFile(TServiceLog* log, const std::string& message);
// Stamps the message, queues it with the colour and, unless displayOnly, writes it to the file.
void AddLog(TServiceLog* log, int32_t colour, const std::string& message, bool displayOnly);

}  // namespace servicelog
