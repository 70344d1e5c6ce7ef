// What the library takes from the host's data module; a host may pass no context or
// no data module, and then there is neither.
#pragma once

#include <string>
#include <vector>

#include "velto/host_context.h"

namespace velto {

// The host's style sheets (windows use the first), or null.
inline const std::vector<std::string>* HostSkinList(const THostContext* host) {
    return host && host->DataModule ? host->DataModule->skinList : nullptr;
}

// The host's open platform connection, or null.
inline db::Connection* HostPlatformConnection(const THostContext* host) {
    return host && host->DataModule ? host->DataModule->conn : nullptr;
}

}  // namespace velto
