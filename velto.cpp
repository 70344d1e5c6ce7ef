// The library's export list. No exception leaves an export.
#include "velto/exports.h"

#include "engine/package_version_check.h"
#include "shared/version_gate.h"

void GetVeltoVersion(char* buffer) {
    if (buffer) velto::CopyVersionText(buffer);
}

uint8_t CheckDsPkgVersion(THostContext* host) {
    try {
        return engine::CheckDsPkgVersion(host) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
