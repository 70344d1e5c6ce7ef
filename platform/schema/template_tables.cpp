#include "template_tables.h"

#include <utility>

namespace schema {

namespace {

using db::Numeric;
using db::Varchar;

db::TableDef MasterTemplateTable() {
    std::vector<db::ColumnDef> columns = {Numeric("l_smsid", 10, 0, true), Varchar("c_taskcode", 20),
                                          Varchar("c_describe", 100), Varchar("c_smscontent", 4000),
                                          Varchar("c_sendmode", 1), Varchar("c_isuse", 1),
                                          Varchar("c_priority", 2)};
    for (const char* flag : {"c_canorder", "c_ucanorder", "c_connecterOrder", "c_channelOrder", "c_meidaOrder",
                             "c_providerOrder"})
        columns.push_back(Varchar(flag, 1));
    for (const char* limit : {"l_limmitdate", "l_limmittimes", "l_limmittimee"}) columns.push_back(Numeric(limit, 10));
    columns.push_back(Varchar("c_customerlevel", 500));
    columns.push_back(Varchar("c_ucustomerlevel", 500));
    for (const char* flag : {"c_autosetsendflg", "c_checkTask", "c_checkWait"}) columns.push_back(Varchar(flag, 1));
    columns.push_back(Numeric("l_checked", 1));
    columns.push_back(Varchar("c_cut", 1));
    columns.push_back(Numeric("l_haschild", 1));
    for (const char* flag : {"c_sendorder", "c_ismaster"}) columns.push_back(Varchar(flag, 1));
    columns.push_back(Varchar("c_masterTaskcode", 20));
    columns.push_back(Varchar("c_isMMS", 1));
    columns.push_back(Varchar("c_subject", 200));
    columns.push_back(Varchar("c_system", 1));
    columns.push_back(Varchar("c_mobilelist", 4000));
    columns.push_back(Varchar("c_busintype", 20));
    columns.push_back(Varchar("c_businsubtype", 20));
    columns.push_back(Varchar("c_params", 2000));
    columns.push_back(Varchar("c_canorderfrom", 1));
    for (const char* text : {"c_specialorder", "c_trigertype", "c_addadvert", "c_specialtype"})
        columns.push_back(Varchar(text, 20));
    columns.push_back(Varchar("c_embeded", 1));
    columns.push_back(Varchar("c_validate", 1));
    columns.push_back(Varchar("c_fundorder", 1));
    columns.push_back(Varchar("c_usevaliddate", 1));
    columns.push_back(Varchar("c_uppasswdmode", 20));
    columns.push_back(Numeric("l_depart", 10));
    return {"tsms_task", columns, {"l_smsid"}};
}

db::TableDef SubTemplateTable() {
    return {"tsms_taskds",
            {Numeric("l_smsid", 10, 0, true), Varchar("c_type", 1), Varchar("c_taskname", 100),
             Varchar("c_businflag", 10), Varchar("c_status", 1), Varchar("c_functionno", 20),
             Varchar("c_content", 4000), Varchar("c_isuse", 1), Numeric("l_limmitdate", 10),
             Numeric("l_limmittimes", 10), Numeric("l_limmittimee", 10), Varchar("c_pipe", 2000),
             Varchar("c_mediatype", 20), Varchar("c_wxtaskid", 100), Varchar("c_wxtopcolor", 20),
             Varchar("c_wxurl", 300), Varchar("c_wxcontent", 4000), Varchar("c_wxsmscontent", 4000),
             Numeric("c_sendmodel", 1), Numeric("l_smsidmain", 10), Varchar("c_ismaster", 1),
             Varchar("c_checkwait", 1)},
            {"l_smsid"}};
}

db::TableDef MacroTable() {
    return {"tsms_taskmacrods",
            {Numeric("l_taskid", 10, 0, true), Varchar("c_macro", 100, true), Varchar("c_describe", 200),
             Varchar("c_content", 4000), Varchar("c_type", 1), Numeric("l_serial", 10, 0, true),
             Numeric("l_parent", 10)},
            {"l_serial"}};
}

db::TableDef WeChatMacroTable() {
    return {"TWX_SMSTASKDS_MACRO",
            {Numeric("L_SMSID", 10, 0, true), Numeric("L_ORDER", 10, 0, true), Varchar("C_WX_MACRO", 200),
             Varchar("C_WX_MACRONAME", 10), Varchar("C_COLOR", 60)},
            {"L_SMSID", "L_ORDER"}};
}

// The customer levels that may order a template: c_type '1' fund customers, '2' potential
// ones. Without a key: the window reads the levels distinct.
db::TableDef CustomerLevelTable() {
    return {"tcustomerlevel", {Varchar("c_levelno", 10), Varchar("c_levelname", 60), Varchar("c_type", 1)}, {}};
}

db::TableDef DepartmentTable() {
    return {"TSMS_DEPART",
            {Numeric("L_SERIAL", 10, 0, true), Varchar("C_NAME", 100), Varchar("C_ISDEFAULT", 1),
             Varchar("C_ISUSE", 1)},
            {"L_SERIAL"}};
}

struct DemoSubTemplate {
    int smsid;
    const char* type;
    const char* name;
    const char* businflag;
    const char* status;
    const char* mediatype;
    const char* content;
    const char* wxcontent;
    const char* wxsmscontent;
};

void InsertDemoChoices(db::Connection& connection) {
    const std::pair<const char*, const char*> levels[] = {{"1", "普通客户"}, {"2", "银卡客户"}, {"3", "金卡客户"}};
    for (const char* type : {"1", "2"})
        for (const auto& [number, name] : levels)
            connection.Execute("insert into tcustomerlevel (c_levelno, c_levelname, c_type) values (:no, :name, :type)",
                               {{"no", number}, {"name", name}, {"type", type}});
    const char* const departs[] = {"直销中心", "客户服务部"};
    int serial = 0;
    for (const char* name : departs)
        connection.Execute(
            "insert into TSMS_DEPART (L_SERIAL, C_NAME, C_ISDEFAULT, C_ISUSE) values (:serial, :name, :isdefault, '1')",
            {{"serial", ++serial}, {"name", name}, {"isdefault", serial == 1 ? "1" : "0"}});
}

}  // namespace

std::vector<db::TableDef> TemplateTables() {
    return {MasterTemplateTable(), SubTemplateTable(), MacroTable(), WeChatMacroTable(), CustomerLevelTable(),
            DepartmentTable()};
}

void InsertDemoTemplates(db::Connection& connection) {
    connection.Execute(
        "insert into tsms_task (l_smsid, c_taskcode, c_describe, c_isuse, c_priority, c_masterTaskcode, c_ismaster, "
        "l_limmitdate, l_limmittimes, l_limmittimee, l_depart) "
        "values (100, 'DS', :describe, '1', '2', 'DS', '1', 0, 0, 1439, 0)",
        {{"describe", "直销短信模板"}});
    const DemoSubTemplate subTemplates[] = {
        {101, "1", "申请受理通知", "", "", "0,1,",
         "尊敬的<VC_ACCONAME>，您于<VC_REQUESTDATE>提交的<业务名称>已受理，申请编号<VC_REQUESTNO>。【直销中心】",
         "{{first.DATA}}\n申请编号：{{keyword1.DATA}}\n{{remark.DATA}}",
         "{{first.DATA}}start尊敬的<VC_ACCONAME>，您的申请已受理{{first.DATA}}end"
         "{{keyword1.DATA}}start<VC_REQUESTNO>{{keyword1.DATA}}end"
         "{{remark.DATA}}start感谢您的支持{{remark.DATA}}end"},
        {102, "1", "赎回申请提醒", "024", "", "0,",
         "尊敬的<VC_ACCONAME>，您的基金<VC_FUNDCODE>赎回申请已受理，份额<EN_SHARE>份。【直销中心】", "", ""},
    };
    for (const DemoSubTemplate& t : subTemplates)
        connection.Execute(
            "insert into tsms_taskds (l_smsid, c_type, c_taskname, c_businflag, c_status, c_functionno, c_content, "
            "c_isuse, l_limmitdate, l_limmittimes, l_limmittimee, c_pipe, c_mediatype, c_wxtaskid, c_wxtopcolor, "
            "c_wxurl, c_wxcontent, c_wxsmscontent, c_sendmodel, l_smsidmain, c_ismaster, c_checkwait) "
            "values (:smsid, :type, :name, :businflag, :status, '', :content, '1', 0, 0, 1439, '', :mediatype, "
            ":wxtaskid, '#173177', '', :wxcontent, :wxsmscontent, 0, :smsid, '1', '0')",
            {{"smsid", t.smsid},
             {"type", t.type},
             {"name", t.name},
             {"businflag", t.businflag},
             {"status", t.status},
             {"content", t.content},
             {"mediatype", t.mediatype},
             {"wxtaskid", *t.wxcontent ? "DEMO-WX-TEMPLATE" : ""},
             {"wxcontent", t.wxcontent},
             {"wxsmscontent", t.wxsmscontent}});
    // A general format macro, made of the record's business flag and fund.
    connection.Execute(
        "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
        "values (0, :macro, :describe, :content, '2', 1, 0)",
        {{"macro", "<业务名称>"}, {"describe", "业务名称"}, {"content", "基金<VC_FUNDCODE>业务（<C_BUSINFLAG>）"}});
    int order = 0;
    for (const char* macro : {"{{first.DATA}}", "{{keyword1.DATA}}", "{{remark.DATA}}"})
        connection.Execute(
            "insert into TWX_SMSTASKDS_MACRO (L_SMSID, L_ORDER, C_WX_MACRO, C_WX_MACRONAME, C_COLOR) "
            "values (101, :ord, :macro, '', '#173177')",
            {{"ord", ++order}, {"macro", macro}});
    InsertDemoChoices(connection);
}

}  // namespace schema
