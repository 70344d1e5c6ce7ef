// The host's records for tests, and helpers to read what the logger queued.
#pragma once

#include <string>
#include <vector>

#include "host/host_records.h"

namespace testsupport {

using TestHost = HostRecords;

// Texts of the queued entries (stamp included), oldest first; the queue is emptied.
std::vector<std::string> TakeLogTexts(HostRecords& host);
// The same without their stamps.
std::vector<std::string> TakeLogLines(HostRecords& host);

// The stamp "[yyyy-mm-dd hh:mm:ss] " removed from a log line.
std::string WithoutStamp(const std::string& line);

}  // namespace testsupport
