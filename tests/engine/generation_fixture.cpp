/*
 * Gives each test a platform database with one interface table, fills it by plain inserts, runs
 * pkg_sms_ds.createvelto and reads back the messages stored in tsms_dssendsms. SetUp must have run
 * before the helpers, because the Add methods write through the host it makes. The call and the
 * reads open connections of their own from ConnectionString(), so they do not depend on the host's
 * connection, which a test may close or redirect. UseDirectSalesDatabase switches the same setup
 * to database mode by adding a second database and changing the type in the synonym row.
 */
#include "generation_fixture.h"

#include <filesystem>

#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "schema/synonym_table.h"
#include "shared/config/data_set_cfg.h"
#include "ui/host_folder.h"

namespace enginetest {

void GenerationTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    ui::SetHostFolder(hostFolder.str());
    schema::RegisterPackages();
    host = std::make_unique<testsupport::TestHost>(ConnectionString());
    // The order counts: the platform database has to exist before the interface table and the
    // synonym row are put into it. Type "2" maps that table without a direct-sales source.
    schema::CreatePlatformDatabase(Platform(), false);
    schema::CreateLocalInterfaceTable(Platform(), schema::LocalTableKind::SmsSend, kInterfaceTable);
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, kInterfaceTable, "2");
}

// The number fills both l_smsid and l_smsidmain, so the sub-template refers to itself. Filters
// left unset in the row do not restrict it: the default row gets a message for a record with
// businflag 022.
void GenerationTest::AddSubTemplate(const SubTemplateRow& row) {
    Platform().Execute(
        "insert into tsms_taskds (l_smsid, c_type, c_taskname, c_businflag, c_status, c_functionno, c_content, "
        "c_isuse, l_limmitdate, l_limmittimes, l_limmittimee, c_pipe, c_mediatype, c_wxcontent, c_wxsmscontent, "
        "c_sendmodel, l_smsidmain, c_ismaster, c_checkwait) values (:smsid, '1', :name, :businflag, :status, "
        ":functionno, :content, :isuse, 2, 480, 1080, :pipe, :mediatype, :wxcontent, :wxsmscontent, 0, :smsid, "
        "'1', '0')",
        {{"smsid", row.smsid},
         {"name", "模板" + std::to_string(row.smsid)},
         {"businflag", row.businflag},
         {"status", row.status},
         {"functionno", row.functionno},
         {"content", row.content},
         {"isuse", row.isuse},
         {"pipe", row.pipe},
         {"mediatype", row.mediatype},
         {"wxcontent", row.wxcontent},
         {"wxsmscontent", row.wxsmscontent}});
}

void GenerationTest::AddFormatMacro(int owner, int serial, const std::string& macro, const std::string& content) {
    Platform().Execute(
        "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
        "values (:owner, :macro, :macro, :content, '2', :serial, :owner)",
        {{"owner", owner}, {"macro", macro}, {"content", content}, {"serial", serial}});
}

void GenerationTest::AddRecord(const InterfaceRecord& r, const std::string& table) {
    // A table name cannot be bound as a parameter, so it is joined into the statement and must
    // come from the test itself; the values are bound.
    Platform().Execute("insert into " + table +
                           " (N_SERIAL, C_MOBILE, C_CONTENT, C_STATUS, C_BUSINFLAG, C_FUNCTIONNO, VC_ACCONAME, "
                           "VC_FUNDCODE, EN_BALANCE, VC_REQUESTNO, VC_REQUESTDATE, VC_BEGINDATE, VC_MACHINEDATE) "
                           "values (:serial, :mobile, :content, :status, :businflag, :functionno, :name, :fundcode, "
                           ":balance, :requestno, :requestdate, :begindate, :machinedate)",
                       {{"serial", r.serial},
                        {"mobile", r.mobile},
                        {"content", "原始短信"},
                        {"status", r.status},
                        {"businflag", r.businflag},
                        {"functionno", r.functionno},
                        {"name", r.name},
                        {"fundcode", r.fundcode},
                        {"balance", r.balance},
                        {"requestno", "REQ" + std::to_string(r.serial)},
                        {"requestdate", r.requestdate},
                        {"begindate", r.begindate},
                        {"machinedate", r.machinedate}});
}

void GenerationTest::AddRecords(int first, int last) {
    for (int serial = first; serial <= last; ++serial) {
        InterfaceRecord record;
        record.serial = serial;
        // Adding to 10000000 keeps the number at eleven digits and distinct for each record:
        // serial 12 gives 13910000012.
        record.mobile = "139" + std::to_string(10000000 + serial);
        AddRecord(record);
    }
}

std::unique_ptr<db::Connection> GenerationTest::UseDirectSalesDatabase(const schema::DirectSalesStructure& structure) {
    // The member keeps the database for the rest of the test, so it outlasts the returned
    // connection if that is dropped early.
    directSales = GetParam().createDatabase();
    auto connection = std::make_unique<db::Connection>(directSales->ConnectionString());
    schema::CreateDirectSalesDatabase(*connection, structure);
    std::filesystem::create_directories(hostFolder / "help");
    TDataSetCfg config(false);
    config.Data->Connstr = directSales->ConnectionString();
    config.Data->SendTable = kInterfaceTable;
    config.SaveConfig();
    // Row 2 keeps its table name and changes type from "2" to "3", so a thread started after this
    // call first copies from the direct-sales database.
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, kInterfaceTable, "3");
    return connection;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

CreateVeltoOutputs GenerationTest::CallCreateVelto(const std::string& registeredTasks) {
    db::Connection connection(ConnectionString());
    db::StoredProc proc(&connection);
    proc.SetProcedureName("pkg_sms_ds.createvelto");
    using db::ParamDirection;
    using db::ParamType;
    proc.CreateParameter("p_user", ParamType::String, ParamDirection::Input, 80, "admin");
    proc.CreateParameter("p_registeddstask", ParamType::String, ParamDirection::Input, 4000, registeredTasks);
    // The numbers start at -1, so a 0 after the call was written by the procedure.
    for (const char* name : {"p_dsrecordcount", "p_smscount", "p_result", "p_wxdsrecordcount", "p_wxsmscount", "p_wxresult"})
        proc.CreateParameter(name, ParamType::Integer, ParamDirection::Output, 100, -1);
    proc.CreateParameter("p_errorinfo", ParamType::String, ParamDirection::Output, 4000, "");
    proc.Execute();
    // The values fill CreateVeltoOutputs by position, and its six numbers share one type: two
    // swapped entries would still compile.
    return {proc.ParamValue("p_dsrecordcount").AsInteger(), proc.ParamValue("p_smscount").AsInteger(),
            proc.ParamValue("p_result").AsInteger(),        proc.ParamValue("p_wxdsrecordcount").AsInteger(),
            proc.ParamValue("p_wxsmscount").AsInteger(),    proc.ParamValue("p_wxresult").AsInteger(),
            proc.ParamValue("p_errorinfo").AsString()};
}

// The query must return at least one row with a number in its first column, as count(*) does; the
// row is read without a check.
int64_t GenerationTest::Count(const std::string& sql) {
    db::Connection connection(ConnectionString());
    return connection.Select(sql).Row(0)[0].AsInteger();
}

std::vector<std::string> GenerationTest::Messages(int smsid) {
    db::Connection connection(ConnectionString());
    db::Rows rows = connection.Select(
        "select n_serial, c_mediatype, c_content from tsms_dssendsms where l_smsid = :smsid order by n_serial, c_mediatype",
        {{"smsid", smsid}});
    std::vector<std::string> messages;
    for (size_t i = 0; i < rows.Count(); ++i)
        messages.push_back(rows.Row(i)[0].AsString() + "|" + rows.Row(i)[1].AsString() + "|" + rows.Row(i)[2].AsString());
    return messages;
}

// A record with messages in two media appears twice, as Messages lists one entry for each medium.
std::vector<int64_t> GenerationTest::GeneratedSerials(int smsid) {
    std::vector<int64_t> serials;
    for (const std::string& message : Messages(smsid)) serials.push_back(std::stoll(message.substr(0, message.find('|'))));
    return serials;
}

void GenerationTest::ExpectEachRecordOnce(int smsid, int records, const char* medium) {
    db::Connection connection(ConnectionString());
    db::Rows rows = connection.Select(
        "select n_serial, count(*) from tsms_dssendsms where l_smsid = :smsid and c_mediatype = :medium "
        "group by n_serial order by n_serial",
        {{"smsid", smsid}, {"medium", medium}});
    ASSERT_EQ(rows.Count(), size_t(records)) << "template " << smsid << " medium " << medium;
    // With the row count equal to records, the serials must run from 1 without a gap: row 0 holds
    // record 1. The grouped count then catches a record generated twice.
    for (size_t i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows.Row(i)[0].AsInteger(), int64_t(i + 1));
        EXPECT_EQ(rows.Row(i)[1].AsInteger(), 1) << "record " << i + 1;
    }
}

}  // namespace enginetest
