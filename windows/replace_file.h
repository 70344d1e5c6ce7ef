// Writes a file whole so that a failure never leaves it half written: the content goes to
// a temporary file beside it, which then takes its place in one rename.
#pragma once

#include <string>

namespace windows {

// Refuses (GridCfgWriteError) when the file exists and is not writable, or when the folder
// takes no new file; the old file then stays as it was.
void ReplaceFile(const std::string& path, const std::string& content);

}  // namespace windows
