// Two databases on one engine: the platform database with its local interface tables and
// a direct-sales database, and a host whose logger writes to a folder of the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/engines.h"
#include "schema/direct_sales_database.h"
#include "support/log_file_reader.h"
#include "support/temp_dir.h"
#include "support/test_host.h"

namespace copytest {

inline constexpr const char* kSendTable = "tsmssend7_DBSet";
inline constexpr const char* kBusinTable = "tbusinflag7_DBSet";
inline constexpr const char* kDictTable = "tdictionary7_DBSet";

class CopyTest : public dbtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A host on the platform database of the connection string, logging to a new file.
    void UseHost(const std::string& connectionString);

    bool OnPostgres() const { return EngineName() == "PostgreSQL"; }

    // The direct-sales database in the given structure, and the three local tables.
    void CreateDatabases(const schema::DirectSalesStructure& structure = {});

    // A source TSMSSEND row with the columns given and the required ones filled.
    void InsertSource(int64_t serial, const db::Params& values = {});

    // Rows of a select on the platform database.
    db::Rows Local(const std::string& sql) { return cs().Select(sql); }

    // Lines written to the log file, without stamps, oldest first (each read once).
    std::vector<std::string> FileLines();
    // Lines queued for display, without stamps, oldest first (each read once).
    std::vector<std::string> ShownLines();

    db::Connection& cs() { return host->Connection(); }
    db::Connection& ds() { return *dsConnection; }
    THostContext* context() { return host->Context(); }

    testsupport::TempDir temp;
    std::unique_ptr<dbtest::TestDatabase> dsDatabase;
    std::unique_ptr<db::Connection> dsConnection;
    std::unique_ptr<testsupport::TestHost> host;

private:
    testsupport::LogFileReader logFile_{temp / "logs" / "Orvane.log"};
};

// The databases made and the send table's columns probed, as every copy expects.
class ProbedCopyTest : public CopyTest {
protected:
    void SetUp() override;
};

// Whether any of the lines holds the text.
bool AnyHolds(const std::vector<std::string>& lines, const std::string& text);

}  // namespace copytest
