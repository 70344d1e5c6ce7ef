// The engine's check of PKG_SMS_DS.GetVersion; its failures go to the host's log only.
#pragma once

#include "velto/host_context.h"

namespace engine {

bool CheckDsPkgVersion(THostContext* host);

}  // namespace engine
