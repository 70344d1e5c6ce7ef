#include "template_tables.h"

#include <stdexcept>
#include <utility>

#include "db/ascii_case.h"
#include "db/table_layouts.h"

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

// The platform's registry of SMS templates by business: the master template stands there
// too, and is switched on and off in both places.
db::TableDef BusinessFlagTable() {
    return {"tsmsbusinessflag",
            {Numeric("l_smsid", 10, 0, true), Varchar("c_businflag", 20), Varchar("c_describe", 100),
             Varchar("c_isuse", 1)},
            {"l_smsid"}};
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

// The parameters of the sub-templates (l_taskid 0: a general parameter of every one) and
// the data-format parameters of the master template. c_type: "0" date pattern, "1" free
// text, "2" and "3" a choice from the ";" list, "5" a multi-choice filled by the SELECT in
// the value list.
db::TableDef SubTemplateParameterTable() {
    return {"TSMS_TASKPARAMDS",
            {Numeric("L_TASKID", 10, 0, true), Numeric("L_SERIAL", 10, 0, true), Varchar("C_TYPE", 4),
             Varchar("C_PARAMNAME", 100), Varchar("C_VALUE", 500), Varchar("C_VALUELIST", 2000)},
            {"L_TASKID", "L_SERIAL"}};
}

db::TableDef MasterParameterTable() {
    return {"tsms_task_datafmt",
            {Numeric("l_smsid", 10, 0, true), Numeric("l_serial", 10, 0, true), Varchar("c_describe", 100),
             Varchar("c_type", 4), Varchar("c_format", 500), Varchar("c_valuelist", 2000)},
            {"l_smsid", "l_serial"}};
}

struct DemoParameter {
    int owner;
    int serial;
    const char* type;
    const char* name;
    const char* value;
    const char* valueList;
};

void InsertDemoParameters(db::Connection& connection) {
    const DemoParameter subTemplateParameters[] = {
        {0, 1, "1", "短信签名", "【直销中心】", ""},
        {0, 2, "2", "周末是否发送", "1", "0-不发送;1-发送;"},
        {101, 3, "0", "申请日期格式", "<yyyy>年<mm>月<dd>日", ""},
        {101, 4, "5", "发送的客户级别", "2;3;",
         "select c_levelno || '-' || c_levelname from tcustomerlevel where c_type = '1' order by c_levelno"},
        {102, 3, "3", "份额显示方式", "0", "0-保留两位小数;1-取整;"},
    };
    for (const DemoParameter& p : subTemplateParameters)
        connection.Execute(
            "insert into TSMS_TASKPARAMDS (L_TASKID, L_SERIAL, C_TYPE, C_PARAMNAME, C_VALUE, C_VALUELIST) "
            "values (:owner, :serial, :type, :name, :value, :valuelist)",
            {{"owner", p.owner}, {"serial", p.serial}, {"type", p.type}, {"name", p.name}, {"value", p.value},
             {"valuelist", p.valueList}});
    const DemoParameter masterParameters[] = {
        {100, 1, "0", "日期格式", "<yyyy>-<mm>-<dd>", "业务日期的显示格式"},
        {100, 2, "1", "金额单位", "元", "金额后的单位"},
    };
    for (const DemoParameter& p : masterParameters)
        connection.Execute(
            "insert into tsms_task_datafmt (l_smsid, l_serial, c_describe, c_type, c_format, c_valuelist) "
            "values (:owner, :serial, :name, :type, :value, :valuelist)",
            {{"owner", p.owner}, {"serial", p.serial}, {"name", p.name}, {"type", p.type}, {"value", p.value},
             {"valuelist", p.valueList}});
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

struct DemoMacro {
    int taskid;
    const char* macro;
    const char* describe;
    const char* content;
    const char* type;
    int serial;
    int parent;
};

// General macros (l_taskid 0) offered to every sub-template: the record's columns and a
// format macro made of the business flag and fund; sub-template 101 adds a format macro of
// its own whose virtual child stands for all general macros.
void InsertDemoMacros(db::Connection& connection) {
    const DemoMacro macros[] = {
        {0, "<业务名称>", "业务名称", "基金<VC_FUNDCODE>业务（<C_BUSINFLAG>）", "2", 1, 0},
        {0, "<VC_ACCONAME>", "客户姓名", "", "1", 2, 0},
        {0, "<VC_REQUESTDATE>", "申请日期", "", "1", 3, 0},
        {0, "<VC_REQUESTNO>", "申请编号", "", "1", 4, 0},
        {0, "<VC_FUNDCODE>", "基金代码", "", "1", 5, 0},
        {0, "<EN_SHARE>", "份额", "", "1", 6, 0},
        {0, "<C_BUSINFLAG>", "业务代码", "", "1", 7, 0},
        {101, "<申请摘要>", "申请摘要", "申请编号<VC_REQUESTNO>，申请日期<VC_REQUESTDATE>", "2", 20, 101},
        {101, "<通用宏>", "全部通用宏", "", "3", 21, 20},
    };
    for (const DemoMacro& m : macros)
        connection.Execute(
            "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
            "values (:taskid, :macro, :describe, :content, :type, :serial, :parent)",
            {{"taskid", m.taskid},
             {"macro", m.macro},
             {"describe", m.describe},
             {"content", m.content},
             {"type", m.type},
             {"serial", m.serial},
             {"parent", m.parent}});
}

}  // namespace

std::vector<db::TableDef> TemplateTables() {
    return {MasterTemplateTable(), SubTemplateTable(), MacroTable(), WeChatMacroTable(), CustomerLevelTable(),
            DepartmentTable(), SubTemplateParameterTable(), MasterParameterTable(), BusinessFlagTable()};
}

const db::TableDef& TemplateTable(const std::string& name) {
    static const std::vector<db::TableDef> tables = TemplateTables();
    for (const db::TableDef& table : tables)
        if (db::EqualsIgnoreCase(table.name, name)) return table;
    throw std::out_of_range("no template table " + name);
}

void RegisterTemplateTableLayouts() {
    for (db::TableDef& table : TemplateTables()) db::RegisterTableLayout(std::move(table));
}

void InsertDemoTemplates(db::Connection& connection) {
    connection.Execute(
        "insert into tsms_task (l_smsid, c_taskcode, c_describe, c_isuse, c_priority, c_masterTaskcode, c_ismaster, "
        "l_limmitdate, l_limmittimes, l_limmittimee, l_depart) "
        "values (100, 'DS', :describe, '1', '2', 'DS', '1', 0, 0, 1439, 0)",
        {{"describe", "直销短信模板"}});
    connection.Execute(
        "insert into tsmsbusinessflag (l_smsid, c_businflag, c_describe, c_isuse) values (100, 'DS', :describe, '1')",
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
    InsertDemoMacros(connection);
    int order = 0;
    for (const char* macro : {"{{first.DATA}}", "{{keyword1.DATA}}", "{{remark.DATA}}"})
        connection.Execute(
            "insert into TWX_SMSTASKDS_MACRO (L_SMSID, L_ORDER, C_WX_MACRO, C_WX_MACRONAME, C_COLOR) "
            "values (101, :ord, :macro, '', '#173177')",
            {{"ord", ++order}, {"macro", macro}});
    InsertDemoChoices(connection);
    InsertDemoParameters(connection);
}

}  // namespace schema
