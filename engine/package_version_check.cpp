#include "engine/package_version_check.h"

#include "db/db_error.h"
#include "db/stored_proc.h"
#include "shared/service_log.h"
#include "shared/version_gate.h"

namespace engine {

namespace {

std::string ReadPackageVersion(THostContext* host) {
    if (!host->DataModule || !host->DataModule->conn) throw db::DbError("没有可用的数据库连接");
    db::StoredProc proc(host->DataModule->conn);
    proc.SetProcedureName(std::string(velto::kPackage) + ".GetVersion");
    proc.ClearParameters();
    proc.CreateParameter("P_PKGVERSION", db::ParamType::String, db::ParamDirection::Output, 20, "");
    proc.Execute();
    const db::Value& value = proc.ParamValue("P_PKGVERSION");
    if (value.IsNull()) throw db::DbError("P_PKGVERSION 的值为空,无法作为文本读取");
    return value.AsString();
}

}  // namespace

bool CheckDsPkgVersion(THostContext* host) {
    if (!host) return false;
    std::string version;
    try {
        version = ReadPackageVersion(host);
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
