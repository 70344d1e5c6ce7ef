// The files an installation puts into the host program's folder beside the library.
#pragma once

#include <string>

// Writes each installed file that the folder does not hold yet; an operator's own copy
// is kept. Returns the names written.
std::string InstallMissingFiles(const std::string& hostFolder);
