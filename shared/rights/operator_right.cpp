#include "shared/rights/operator_right.h"

#include <exception>

#include "db/connection.h"
#include "db/query.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "shared/log/service_log.h"
#include "ui/message_box.h"

namespace velto {

namespace {

constexpr char kCaption[] = "系统提示";
constexpr char kProbe[] = "select 1 from dual";

// Personal grants name the operator's l_userid in L_GROUPID, group grants one of the
// operator's groups; duplicates are kept, so a right held both ways gives two rows. Two
// operators of one code make the query fail on every engine (single_row).
constexpr char kGrantSql[] =
    "select r.c_rightname from cvi_right r, cvi_groupright g "
    "where r.c_rightcode = g.c_rightcode and r.c_rightcode = :rightcode1 "
    "and r.c_sysname = :sysname1 and r.c_class = :class1 and g.C_FLAG = :personal "
    "and g.L_GROUPID = (select single_row(u.l_userid) from cvi_user u where u.c_usercode = :usercode1) "
    "union all "
    "select r.c_rightname from cvi_right r, cvi_groupright g "
    "where r.c_rightcode = g.c_rightcode and r.c_rightcode = :rightcode2 "
    "and r.c_sysname = :sysname2 and r.c_class = :class2 and g.C_FLAG = :group "
    "and g.L_GROUPID in (select ug.l_groupid from cvi_usergroup ug where ug.l_userid = "
    "(select single_row(u.l_userid) from cvi_user u where u.c_usercode = :usercode2))";

constexpr char kNameSql[] =
    "select c_rightname from cvi_right where c_rightcode = :rightcode and c_sysname = :sysname and c_class = :class";

// A statement as the log file records it: its text, then the values bound to it.
std::string StatementText(const std::string& sql, const db::Params& params) {
    std::string text = sql + " [";
    for (size_t i = 0; i < params.size(); ++i)
        text += (i ? ", :" : ":") + params[i].name + "=" + params[i].value.AsString();
    return text + "]";
}

db::Params GrantParams(const std::string& operatorCode, const std::string& rightCode) {
    return {{"rightcode1", rightCode}, {"sysname1", kRightSystem}, {"class1", kRightClass}, {"personal", "1"},
            {"usercode1", operatorCode}, {"rightcode2", rightCode}, {"sysname2", kRightSystem},
            {"class2", kRightClass}, {"group", "0"}, {"usercode2", operatorCode}};
}

void Run(db::Query& query, const std::string& sql, const db::Params& params) {
    query.Close();
    query.SetSQL(sql);
    for (const db::Param& param : params) query.SetParam(param.name, param.value);
    query.Open();
}

// A connection the database dropped is reopened before the check asks; whatever else
// goes wrong here, the grant query will tell.
void ProveConnection(db::Query& query, db::Connection* connection) {
    try {
        Run(query, kProbe, {});
    } catch (const std::exception& e) {
        if (!connection || !TDBErrorType::IsConnectionLost(e.what())) return;
        try {
            ReconnectConnection(*connection, {nullptr, ReconnectProof::None});
        } catch (const std::exception&) {
            // Not proven again: the grant query reports a connection still missing.
        }
    }
}

void ShowBox(const std::string& text, ui::Icon icon) { ui::ShowMessage(text, kCaption, ui::Buttons::Ok, icon); }

void ReportFailure(TServiceLog* log, const std::string& statement, const std::string& text) {
    servicelog::LogToFile(log, statement);
    servicelog::LogToFile(log, text);
    ShowBox(text, ui::Icon::Error);
}

bool Check(TRightContext* context, const std::string& operatorCode, const std::string& rightCode, bool showRefusal) {
    db::Connection* connection = context ? context->Connection : nullptr;
    TServiceLog* log = context ? context->ServiceLog : nullptr;
    db::Query query(connection);
    ProveConnection(query, connection);

    const db::Params grantParams = GrantParams(operatorCode, rightCode);
    try {
        Run(query, kGrantSql, grantParams);
        if (!query.Eof()) return true;
    } catch (const std::exception& e) {
        ReportFailure(log, StatementText(kGrantSql, grantParams), std::string("检查操作员权限出错：") + e.what());
        return false;
    }
    if (!showRefusal) return false;

    const db::Params nameParams = {{"rightcode", rightCode}, {"sysname", kRightSystem}, {"class", kRightClass}};
    std::string rightName;
    bool found = false;
    try {
        Run(query, kNameSql, nameParams);
        found = !query.Eof();
        if (found) rightName = query.Field(0).AsString();
    } catch (const std::exception& e) {
        ReportFailure(log, StatementText(kNameSql, nameParams), std::string("获取权限名称出错：") + e.what());
        return false;
    }
    if (found) {
        ShowBox("您没有[" + rightName + "]的权限，请与管理员联系！", ui::Icon::Warning);
    } else {
        servicelog::LogToFile(log, StatementText(kNameSql, nameParams));
        ShowBox("权限[" + rightCode + "]在系统中不存在！", ui::Icon::Warning);
    }
    return false;
}

}  // namespace

bool CheckOperatorRight(TRightContext* context, const std::string& operatorCode, const std::string& rightCode,
                        bool showRefusal) {
    try {
        return Check(context, operatorCode, rightCode, showRefusal);
    } catch (const std::exception&) {
        // Only showing a box or writing a line can get here; the answer stays no.
        return false;
    }
}

}  // namespace velto
