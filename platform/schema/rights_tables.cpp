#include "rights_tables.h"

namespace schema {

namespace {

constexpr int kDemoUserId = 1;
constexpr int kDemoGroupId = 10;

void InsertRight(db::Connection& connection, const char* code, const char* name) {
    connection.Execute(
        "insert into cvi_right (c_rightcode, c_rightname, c_sysname, c_class) "
        "values (:code, :name, 'OPALDESK', 'SMS')",
        {{"code", code}, {"name", name}});
}

void Grant(db::Connection& connection, const char* code, int grantee, const char* flag) {
    connection.Execute("insert into cvi_groupright (c_rightcode, L_GROUPID, C_FLAG) values (:code, :grantee, :flag)",
                       {{"code", code}, {"grantee", grantee}, {"flag", flag}});
}

}  // namespace

std::vector<db::TableDef> RightsTables() {
    using db::Numeric;
    using db::Varchar;
    return {
        {"cvi_right",
         {Varchar("c_rightcode", 30, true), Varchar("c_rightname", 100), Varchar("c_sysname", 30, true),
          Varchar("c_class", 30, true)},
         {"c_rightcode", "c_sysname", "c_class"}},
        {"cvi_groupright",
         {Varchar("c_rightcode", 30, true), Numeric("L_GROUPID", 10, 0, true), Varchar("C_FLAG", 1, true)},
         {"c_rightcode", "L_GROUPID", "C_FLAG"}},
        // The platform does not keep operator codes unique.
        {"cvi_user", {Numeric("l_userid", 10, 0, true), Varchar("c_usercode", 30)}, {"l_userid"}},
        {"cvi_usergroup", {Numeric("l_userid", 10, 0, true), Numeric("l_groupid", 10, 0, true)},
         {"l_userid", "l_groupid"}},
    };
}

void InsertDemoRights(db::Connection& connection) {
    connection.Execute("insert into cvi_user (l_userid, c_usercode) values (:id, 'admin')", {{"id", kDemoUserId}});
    connection.Execute("insert into cvi_usergroup (l_userid, l_groupid) values (:id, :groupid)",
                       {{"id", kDemoUserId}, {"groupid", kDemoGroupId}});
    InsertRight(connection, "TaskEdit", "直销短信任务维护");
    InsertRight(connection, "SmsQuery", "短信查询");
    Grant(connection, "TaskEdit", kDemoGroupId, kGroupGrant);
    Grant(connection, "SmsQuery", kDemoUserId, kPersonalGrant);
}

}  // namespace schema
