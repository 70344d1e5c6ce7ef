/*
 * Sets up the database, log file and message recorder that the rights tests work on, and puts
 * their questions to the operator right check. The constructor opens the log, creates the platform
 * tables and fills in users, groups, rights and grants, then empties the log so that tests see
 * only their own lines. After a check, the boxes it showed are taken as texts and cleared.
 */
#include "rights/rights_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "schema/platform_schema.h"
#include "shared/log/service_log_file.h"
#include "shared/rights/operator_right.h"

namespace righttest {

namespace {

void InsertRights(db::Connection& conn) {
    for (const auto& [id, code] : {std::pair{1, "admin"}, {2, "zhang"}, {3, "li"}})
        conn.Execute("insert into cvi_user (l_userid, c_usercode) values (:id, :code)", {{"id", id}, {"code", code}});
    for (const auto& [user, group] : {std::pair{1, 10}, {2, 10}, {2, 20}})
        conn.Execute("insert into cvi_usergroup (l_userid, l_groupid) values (:userid, :groupid)",
                     {{"userid", user}, {"groupid", group}});
    struct Right {
        const char *code, *name, *system, *cls;
    } rights[] = {{"TaskEdit", "直销短信任务维护", "OPALDESK", "SMS"},
                  {"SmsQuery", "短信查询", "OPALDESK", "SMS"},
                  {"ParamSet", "参数设置", "OPALDESK", "SMS"},
                  {"TaskAudit", "任务审核", "OPALDESK", "FUND"},
                  {"TaskAudit", "任务审核", "OTHERDESK", "SMS"}};
    for (const Right& r : rights)
        conn.Execute(
            "insert into cvi_right (c_rightcode, c_rightname, c_sysname, c_class) values (:code, :name, :sys, :cls)",
            {{"code", r.code}, {"name", r.name}, {"sys", r.system}, {"cls", r.cls}});
    // The grantee is a user number when the flag is "1" and a group number when it is "0".
    // {"SmsQuery", 2, "1"} therefore reaches zhang directly, while {"SmsQuery", 20, "0"} reaches
    // him through group 20.
    struct Grant {
        const char* code;
        int grantee;
        const char* flag;
    } grants[] = {{"TaskEdit", 10, "0"}, {"SmsQuery", 2, "1"}, {"SmsQuery", 20, "0"}, {"SmsQuery", 3, "1"},
                  {"ParamSet", 1, "2"},  {"ParamSet", 20, "1"}, {"ParamSet", 3, "0"}, {"TaskAudit", 1, "1"}};
    for (const Grant& g : grants)
        conn.Execute("insert into cvi_groupright (c_rightcode, L_GROUPID, C_FLAG) values (:code, :grantee, :flag)",
                     {{"code", g.code}, {"grantee", g.grantee}, {"flag", g.flag}});
}

}  // namespace

RightsWorld::RightsWorld(const std::string& connectionString)
    : host(std::make_unique<testsupport::TestHost>(connectionString)) {
    // Folder and name handling have to be set before the file is opened two lines below.
    host->LogFile().Dir = (temp / "logs").string();
    host->LogFile().KeepCurrentName = true;
    servicelog::OpenNewFile(&host->LogFile(), nullptr);
    schema::CreatePlatformDatabase(host->Connection(), false);
    InsertRights(host->Connection());
    logFile.TakeLines();
}

RightsWorld::~RightsWorld() {
    // A negative handle means no file was opened. The body of a destructor runs before the members
    // are destroyed, so host is still valid here.
    if (host->LogFile().Handle >= 0) ::close(host->LogFile().Handle);
}

bool RightsWorld::Check(const std::string& operatorCode, const std::string& rightCode, bool showRefusal) {
    return velto::CheckOperatorRight(host->Context()->RightContext, operatorCode, rightCode, showRefusal);
}

std::vector<std::string> RightsWorld::TakeBoxes() {
    std::vector<std::string> texts;
    for (const ui::MessageRequest& box : recorder.Boxes()) {
        EXPECT_EQ(box.caption, "系统提示") << box.text;
        EXPECT_EQ(box.buttons, ui::Buttons::Ok) << box.text;
        texts.push_back(box.text);
    }
    // Without this the next call would return the same boxes again.
    recorder.Clear();
    return texts;
}

}  // namespace righttest
