/*
 * Builds the pair of databases the copy tests run on and hands back what the host logged. SetUp
 * prepares the platform schema and opens a direct-sales connection, but the tables a copy reads
 * and writes come only with CreateDatabases. ProbedCopyTest calls that itself; tests on CopyTest
 * choose their own structure first.
 */
#include "copy/copy_fixture.h"

#include <unistd.h>

#include "db/insert_sql.h"
#include "engine/ds_column_probe.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "shared/log/service_log_file.h"

namespace copytest {

void CopyTest::SetUp() {
    EngineTest::SetUp();
    // A skip in the base SetUp only returns here, so host stays null and TearDown has to test for
    // it.
    if (IsSkipped()) return;
    UseHost(ConnectionString());
    schema::CreatePlatformDatabase(cs(), false);
    dsDatabase = GetParam().createDatabase();
    dsConnection = std::make_unique<db::Connection>(dsDatabase->ConnectionString());
}

void CopyTest::UseHost(const std::string& connectionString) {
    // The descriptor is reachable only through the host, so it is closed before the host is
    // replaced.
    if (host && host->LogFile().Handle >= 0) ::close(host->LogFile().Handle);
    host = std::make_unique<testsupport::TestHost>(connectionString);
    host->LogFile().Dir = (temp / "logs").string();
    host->LogFile().KeepCurrentName = true;
    servicelog::OpenNewFile(&host->LogFile(), nullptr);
    // Drops lines already in the log, so FileLines starts with what the test causes.
    logFile_.TakeLines();
}

void CopyTest::TearDown() {
    if (host && host->LogFile().Handle >= 0) ::close(host->LogFile().Handle);
    // The connection goes before the database it is open on.
    dsConnection.reset();
    host.reset();
    dsDatabase.reset();
}

void CopyTest::CreateDatabases(const schema::DirectSalesStructure& structure) {
    schema::CreateDirectSalesDatabase(ds(), structure);
    schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::SmsSend, kSendTable);
    schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::BusinFlag, kBusinTable);
    schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::Dictionary, kDictTable);
}

void CopyTest::InsertSource(int64_t serial, const db::Params& values) {
    db::Params row = {{"N_SERIAL", serial}, {"C_CONTENT", "您的申购申请已受理"}, {"C_STATUS", "0"}, {"C_SYSNAME", "CENTER"}};
    // Names match by exact case: C_CONTENT replaces the default, while c_content would be appended
    // as a second column.
    for (const db::Param& value : values) {
        bool replaced = false;
        for (db::Param& given : row)
            if (given.name == value.name) given.value = value.value, replaced = true;
        if (!replaced) row.push_back(value);
    }
    ds().Execute(db::InsertValuesSql("TSMSSEND", row), row);
}

std::vector<std::string> CopyTest::FileLines() {
    return logFile_.TakeLines();
}

std::vector<std::string> CopyTest::ShownLines() {
    return testsupport::TakeLogLines(*host);
}

void ProbedCopyTest::SetUp() {
    CopyTest::SetUp();
    if (IsSkipped()) return;
    CreateDatabases();
    // The fragments outlive a test, so each test probes its own database again.
    engine::CheckDsSendColumns(context(), ds());
}

bool AnyHolds(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace copytest
