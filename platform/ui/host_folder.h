// The host program's folder, where settings files live: the running executable's folder,
// unless the host sets another one or VELTO_HOST_DIR names one (tests use that).
#pragma once

#include <string>

#include "ui_api.h"

namespace ui {

UI_API std::string HostFolder();
UI_API void SetHostFolder(std::string folder);

}  // namespace ui
