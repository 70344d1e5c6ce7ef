// The platform's help library (libtipbook.so in the host program's folder, or wherever the
// dynamic linker finds it).
#pragma once

#include "velto/host_context.h"

namespace templates {

inline constexpr char kHelpLibrary[] = "libtipbook.so";

// Calls ShowModuleHelp(window, host, topic) of the help library; when the library or its
// function cannot be found, says so in a box instead.
void ShowModuleHelp(void* applicationWindow, THostContext* host, const char* topic);

}  // namespace templates
