#include "engine/package_version_check.h"

#include "shared/log/service_log.h"
#include "shared/version/version_gate.h"

namespace engine {

bool CheckDsPkgVersion(THostContext* host) {
    if (!host) return false;
    std::string version;
    try {
        version = velto::ReadPackageText(host, std::string(velto::kPackage) + ".GetVersion", "P_PKGVERSION", 20);
    } catch (const std::exception& e) {
        servicelog::LogAlert(host->ServiceLog, std::string("版本检查过程中出错:") + e.what());
        return false;
    }
    if (!velto::IsOlderDate(version, velto::kRequiredPackageDate)) return true;
    servicelog::LogAlert(host->ServiceLog,
                         std::string("PKG_SMS_DS包版本检查不匹配!\r") + "当前动态链接库Velto.dll的版本为:" +
                             velto::kVersion + "\r" + "需要的PKG_SMS_DS包版本为:" +
                             velto::kRequiredPackageDate + "\r" + "当前的PKG_SMS_DS包版本为:" + version + "\r");
    return false;
}

}  // namespace engine
