#include "shared/version/version_gate.h"

#include <cstring>

#include "db/db_error.h"
#include "db/stored_proc.h"
#include "ui/application_window.h"
#include "ui/message_box.h"

namespace velto {

void CopyVersionText(char* buffer) { std::memcpy(buffer, kVersionText, sizeof kVersionText); }

std::string ReadPackageText(THostContext* host, const std::string& procedure, const std::string& output, int size) {
    if (!host || !host->DataModule || !host->DataModule->conn) throw db::DbError("没有可用的数据库连接");
    db::StoredProc proc(host->DataModule->conn);
    proc.SetProcedureName(procedure);
    proc.CreateParameter(output, db::ParamType::String, db::ParamDirection::Output, size, "");
    proc.Execute();
    const db::Value& value = proc.ParamValue(output);
    if (value.IsNull()) throw db::DbError(output + " 的值为空,无法作为文本读取");
    return value.AsString();
}

bool CheckPkgVersion(void* applicationWindow, THostContext* host, const std::string& package,
                     const std::string& requiredDate) {
    ui::SetApplicationWindow(applicationWindow);
    std::string published;
    try {
        published = ReadPackageText(host, package + ".GetPublishedDate", "p_publishedDate", 50);
    } catch (const std::exception& e) {
        ui::ShowMessage(std::string("版本检查过程中出错:") + e.what(), "系统提示", ui::Buttons::Ok,
                        ui::Icon::Error);
        return false;
    }
    if (!IsOlderDate(published, requiredDate)) return true;
    ui::ShowMessage(std::string("版本不匹配!\r") + "动态链接库的版本为:" + kVersion + "\r" +
                        "需要的包版本为:" + requiredDate + "\r" + "当前的包版本为:" + published + "\r",
                    "提示", ui::Buttons::Ok, ui::Icon::Warning);
    return false;
}

}  // namespace velto
