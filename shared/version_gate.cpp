#include "shared/version_gate.h"

#include <cstring>

#include "db/db_error.h"
#include "db/stored_proc.h"
#include "ui/application_window.h"
#include "ui/message_box.h"

namespace velto {

void CopyVersionText(char* buffer) { std::memcpy(buffer, kVersionText, sizeof kVersionText); }

namespace {

std::string ReadPublishedDate(THostContext* host, const std::string& package) {
    if (!host || !host->DataModule || !host->DataModule->conn)
        throw db::DbError("没有可用的数据库连接");
    db::StoredProc proc(host->DataModule->conn);
    proc.SetProcedureName(package + ".GetPublishedDate");
    proc.CreateParameter("p_publishedDate", db::ParamType::String, db::ParamDirection::Output, 50, "");
    proc.Execute();
    const db::Value& value = proc.ParamValue("p_publishedDate");
    if (value.IsNull()) throw db::DbError("p_publishedDate 的值为空,无法作为文本读取");
    return value.AsString();
}

}  // namespace

bool CheckPkgVersion(void* applicationWindow, THostContext* host, const std::string& package,
                     const std::string& requiredDate) {
    ui::SetApplicationWindow(applicationWindow);
    std::string published;
    try {
        published = ReadPublishedDate(host, package);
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
