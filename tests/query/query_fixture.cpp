/*
 * Builds the database, log folder and layout file that the query tests work on. SetUp prepares the
 * log and the dictionary for any query test, while AddScenario and WriteGridLayout are called by
 * the tests that need them. The records go in first, the engine then generates messages from them,
 * and last the messages are dated like their records so that a date range picks matching rows from
 * both tables.
 */
#include "query/query_fixture.h"

#include <filesystem>

#include "grid/layout_fixture.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "shared/log/service_log_file.h"
#include "shared/text/gbk.h"
#include "support/temp_dir.h"

namespace querytest {

// The machine dates sit on the edges of 2019-02-28 to 2019-03-01: 1 and 4 miss the range by one
// second, 2 and 3 are its first and last second, 5 and 6 lie inside.
const std::vector<SourceRecord>& Scenario() {
    static const std::vector<SourceRecord> records = {
        {1, "20190227235959", true, "0"},  {2, "20190228000000", true, "1"},  {3, "20190301235959", false, "0"},
        {4, "20190302000000", true, "0"},  {5, "20190301120000", false, "5"}, {6, "20190301080000", true, "9"},
    };
    return records;
}

void QueryTest::SetUp() {
    GenerationTest::SetUp();
    // After a skip in the base there may be no host or database to set up.
    if (IsSkipped()) return;
    // Set before the log file is opened, so that it is created in this test's own folder, where
    // LogFileText looks for it.
    host->LogFile().Dir = (hostFolder / "logs").string();
    servicelog::OpenNewFile(&host->LogFile(), nullptr);
    schema::CreateLocalInterfaceTable(Platform(), schema::LocalTableKind::Dictionary, kDictionaryTable);
    schema::SetSynonym(Platform(), 3, kDictionaryTable, "2");
    // Type "9" of record 6 has no entry, so the scenario also covers a record whose identity type
    // has no name.
    for (auto [value, caption] : {std::pair{"0", "身份证"}, std::pair{"1", "护照"}, std::pair{"5", "户口本"}})
        Platform().Execute(std::string("insert into ") + kDictionaryTable +
                               " (L_KEYNO, C_KEYVALUE, C_CAPTION) values (1003, :value, :caption)",
                           {{"value", value}, {"caption", caption}});
}

void QueryTest::AddScenario() {
    enginetest::SubTemplateRow subTemplate;
    subTemplate.businflag = "022";
    subTemplate.content = "尊敬的<VC_ACCONAME>，业务已受理";
    AddSubTemplate(subTemplate);
    for (const SourceRecord& r : Scenario()) {
        enginetest::InterfaceRecord record;
        record.serial = r.serial;
        // The only sub-template has flag "022", so records with "024" find no match and stay
        // without a message.
        record.businflag = r.generated ? "022" : "024";
        record.mobile = "1380000000" + std::to_string(r.serial);
        AddRecord(record);
        // Sets the fields that the query window filters and names by, on the row just added.
        Platform().Execute(std::string("update ") + enginetest::kInterfaceTable +
                               " set VC_MACHINEDATE = :machine, C_IDENTITYTYPE = :type, VC_IDENTITYNO = :no "
                               "where N_SERIAL = :serial",
                           {{"machine", r.machineDate},
                            {"type", r.identityType},
                            {"no", "11010119800101000" + std::to_string(r.serial)},
                            {"serial", r.serial}});
    }
    // Runs after the records are complete and before the messages are dated, since it creates the
    // rows that the loop below updates.
    CallCreateVelto("1");
    for (const SourceRecord& r : Scenario()) {
        const std::string& d = r.machineDate;
        // Cuts "20190228000000" into "2019-02-28 00:00:00".
        const std::string date = d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + d.substr(8, 2) +
                                 ":" + d.substr(10, 2) + ":" + d.substr(12, 2);
        // For serials 3 and 5 there is no message, so the update touches no row.
        Platform().Execute("update tsms_dssendsms set d_createdate = :created where n_serial = :serial",
                           {{"created", date}, {"serial", r.serial}});
    }
}

// Deliberately short of what the window ensures: no identity or message type columns, and captions
// such as 手机 where the window puts 接收号码. That makes its additions visible to a test.
void QueryTest::WriteGridLayout() {
    using gridtest::Column;
    gridtest::WriteLayout(
        hostFolder.path(),
        gridtest::Layout(gridtest::Grid("DsData", Column("N_SERIAL", "流水号", 1, 60, 0, 1) +
                                                      Column("C_MOBILE", "手机号码", 1, 110, 0, 2) +
                                                      Column("D_CREATEDATE", "创建时间", 1, 140, 0, 3) +
                                                      Column("C_CREATESTATUS", "生成状态", 1, 60, 0, 4)) +
                         gridtest::Grid("DsSendSms", Column("L_SERIALNO", "序号", 1, 60, 0, 1) +
                                                         Column("N_SERIAL", "流水号", 1, 60, 0, 2) +
                                                         Column("C_MOBILE", "手机", 1, 110, 0, 3) +
                                                         Column("C_CONTENT", "内容", 1, 300, 0, 4))));
}

std::string QueryTest::LogFileText() const {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder / "logs"))
        if (entry.path().filename().string().starts_with("Orvane")) text += gbk::ToUtf8(testsupport::ReadFile(entry.path()));
    return text;
}

std::vector<std::string> ColumnOf(const db::Rows& rows, const std::string& column) {
    std::vector<std::string> values;
    const int index = rows.ColumnIndex(column);
    // An unknown column gives "(none)" for each row, so a misspelt name shows up in the comparison
    // and is not read out of range.
    for (size_t i = 0; i < rows.Count(); ++i) values.push_back(index < 0 ? "(none)" : rows.Row(i)[size_t(index)].AsString());
    return values;
}

}  // namespace querytest
