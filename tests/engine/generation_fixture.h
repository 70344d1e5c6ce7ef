// A platform database on one engine with a local interface table mapped in tsms_synonym
// row 2, and helpers to add sub-templates and interface records and to read what the
// generation procedure stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/engines.h"
#include "db/stored_proc.h"
#include "schema/direct_sales_database.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"

namespace enginetest {

inline constexpr char kInterfaceTable[] = "tsmssend1_DBSet";

struct SubTemplateRow {
    int smsid = 1;
    std::string businflag;
    std::string status;
    std::string functionno;
    std::string mediatype = "0,";
    std::string content;
    std::string wxcontent;
    std::string wxsmscontent;
    std::string isuse = "1";
    std::string pipe;
};

struct InterfaceRecord {
    int serial = 1;
    std::string businflag = "022";
    std::string status = "1";
    std::string functionno = "01";
    std::string mobile = "13800000000";
    std::string name = "张三";
    std::string fundcode = "000001";
    double balance = 1000.5;
    std::string requestdate;
    std::string begindate;
    std::string machinedate;
};

// The piece written the given number of times.
std::string Repeat(const std::string& piece, int times);

// The outputs of one call of pkg_sms_ds.createvelto.
struct CreateVeltoOutputs {
    int64_t records = 0, sms = 0, result = 0, wxRecords = 0, wx = 0, wxResult = 0;
    std::string refusals;   // p_errorinfo
};

class GenerationTest : public dbtest::EngineTest {
protected:
    void SetUp() override;

    db::Connection& Platform() { return host->Connection(); }
    bool OnPostgres() const { return EngineName() == "PostgreSQL"; }

    void AddSubTemplate(const SubTemplateRow& row);
    void AddFormatMacro(int owner, int serial, const std::string& macro, const std::string& content);
    void AddRecord(const InterfaceRecord& record, const std::string& table = kInterfaceTable);
    void AddRecords(int first, int last);

    // A direct-sales database on the test's engine, made with the structure given and
    // mapped in database mode: DSDataSet.ini names it, tsms_synonym row 2 maps the local
    // interface table as type "3". Returns a connection to it.
    std::unique_ptr<db::Connection> UseDirectSalesDatabase(const schema::DirectSalesStructure& structure = {});

    // Calls the procedure on a connection of its own.
    CreateVeltoOutputs CallCreateVelto(const std::string& registeredTasks);
    int64_t Count(const std::string& sql);
    // Every message of the sub-template, in record order: "<n_serial>|<medium>|<content>".
    std::vector<std::string> Messages(int smsid);
    // The serial of each of those messages.
    std::vector<int64_t> GeneratedSerials(int smsid);
    // Each record has produced exactly one message of each medium for each matching sub-template.
    void ExpectEachRecordOnce(int smsid, int records, const char* medium);

    // Boxes are answered and recorded: the engine shows none.
    testsupport::MessageRecorder boxes;
    testsupport::TempDir hostFolder;
    std::unique_ptr<testsupport::TestHost> host;
    std::unique_ptr<dbtest::TestDatabase> directSales;
};

}  // namespace enginetest
