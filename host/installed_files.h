// The files an installation puts into the host program's folder beside the library.
#pragma once

#include <string>

// Writes each installed file that the folder does not hold yet, and the help folder; an
// operator's own copy is kept. Returns the names written.
std::string InstallMissingFiles(const std::string& hostFolder);

// The folder of the configuration file's second part (help/DSDataSetS.ini); true when it
// was made now.
bool CreateHelpFolder(const std::string& hostFolder);
