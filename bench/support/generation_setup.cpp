/*
 * Builds the data for a generation run and makes the call that generates the messages. The set-up
 * creates the platform tables first, then the interface table and its mapping, then the
 * sub-template with its macros and date pattern, and last the records, which need their table to
 * exist. Template and records have to be kept in step: both carry the business flag '022', and the
 * columns the template draws on are among those AddSendRecords() fills.
 */
#include "support/generation_setup.h"

#include "db/stored_proc.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "schema/synonym_table.h"

namespace benchsupport {

void CreateGenerationPlatform(db::Connection& connection, int records, const std::string& mappingType) {
    schema::RegisterPackages();
    schema::CreatePlatformDatabase(connection, false);
    schema::CreateLocalInterfaceTable(connection, schema::LocalTableKind::SmsSend, kInterfaceTable);
    schema::SetSynonym(connection, schema::kInterfaceTableRow, kInterfaceTable, mappingType);
    connection.Execute(
        "insert into tsms_taskds (l_smsid, c_taskname, c_businflag, c_status, c_content, c_isuse, c_mediatype, "
        "l_limmitdate, l_limmittimes, l_limmittimee) values (:smsid, 'bench', '022', '1', :content, '1', '0,', 0, 0, 1439)",
        {{"smsid", kSubTemplate},
         {"content", "尊敬的<VC_ACCONAME>，您于<VC_REQUESTDATE>申购的基金<VC_FUNDCODE>已受理，申请编号<VC_REQUESTNO>，<金额>。"}});
    // The macros are stored under task 0, while the date pattern below is stored under the
    // sub-template's own id. The format for <金额> names the column EN_BALANCE in turn, which is how
    // the amount gets into the text.
    const char* macro = "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
                        "values (0, :macro, :describe, :format, :type, :serial, 0)";
    connection.Execute(macro, {{"macro", "<金额>"}, {"describe", "金额"}, {"format", "金额<EN_BALANCE>元"}, {"type", "2"}, {"serial", 1}});
    connection.Execute(macro, {{"macro", "<VC_REQUESTDATE>"}, {"describe", "申请日期"}, {"format", ""}, {"type", "1"}, {"serial", 2}});
    connection.Execute(
        "insert into TSMS_TASKPARAMDS (L_TASKID, L_SERIAL, C_TYPE, C_PARAMNAME, C_VALUE, C_VALUELIST) "
        "values (:smsid, 1, '0', :name, :pattern, '')",
        {{"smsid", kSubTemplate}, {"name", "申请日期格式"}, {"pattern", "<yyyy>年<mm>月<dd>日"}});
    AddSendRecords(connection, kInterfaceTable, 1, records);
}

// One statement without given values: the layer refuses an insert ... select of given
// values into the interface table, whose layout is registered.
void AddSendRecords(db::Connection& connection, const std::string& table, int first, int last) {
    // The recursive select counts from first to last and builds a row from each number: 1 gives
    // mobile 13910000001, balance 1001 and date 20121111. The day is 10 + i % 19, so it stays
    // within 10 to 28 and is a real November date. The first number is selected without a test, so
    // one row is made even when last is below first.
    connection.Execute("insert into " + table +
                       " (N_SERIAL, C_MOBILE, C_CONTENT, C_STATUS, C_BUSINFLAG, VC_ACCONAME, VC_FUNDCODE, "
                       "VC_REQUESTNO, EN_BALANCE, VC_REQUESTDATE) with recursive n(i) as (select cast(" +
                       std::to_string(first) + " as integer) union all select i + 1 from n where i < " +
                       std::to_string(last) + ") select i, '139' || (10000000 + i), 'x', '1', '022', '张三', "
                       "'000001', 'REQ' || i, 1000 + i, '201211' || (10 + i % 19) from n");
}

int64_t CallCreateVelto(db::Connection& connection) {
    db::StoredProc proc(&connection);
    proc.SetProcedureName("pkg_sms_ds.createvelto");
    proc.CreateParameter("p_user", db::ParamType::String, db::ParamDirection::Input, 80, "admin");
    proc.CreateParameter("p_registeddstask", db::ParamType::String, db::ParamDirection::Input, 4000,
                         std::to_string(kSubTemplate));
    for (const char* name : {"p_dsrecordcount", "p_smscount", "p_result", "p_wxdsrecordcount", "p_wxsmscount", "p_wxresult"})
        proc.CreateParameter(name, db::ParamType::Integer, db::ParamDirection::Output, 100, 0);
    proc.CreateParameter("p_errorinfo", db::ParamType::String, db::ParamDirection::Output, 4000, "");
    proc.Execute();
    // The one output read back, so a caller compares it with the number of records it made to
    // learn whether all were generated.
    return proc.ParamValue("p_smscount").AsInteger();
}

}  // namespace benchsupport
