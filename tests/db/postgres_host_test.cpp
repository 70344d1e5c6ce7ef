// The host program on the server engine: create-demo makes the platform database on an
// empty PostgreSQL database, shows its connection string without the password, refuses
// a database that is not empty, and the package check then passes on it; create-ds-demo
// puts the direct-sales database there too, and the engine runs on both.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "db/connection.h"
#include "engines.h"
#include "support/host_program.h"
#include "support/temp_dir.h"

namespace {

testsupport::ProgramRun RunHost(const std::vector<std::string>& arguments) {
    return testsupport::RunProgram(VELTO_HOST_PROGRAM, arguments);
}

class PostgresHostTest : public dbtest::PostgresTest {
protected:
    testsupport::TempDir hostDir_;
};

TEST_F(PostgresHostTest, CreateDemoMakesThePlatformDatabaseOnAnEmptyDatabase) {
    const std::string password = ConnectionString().substr(ConnectionString().find("Password=") + 9);
    const testsupport::ProgramRun created = RunHost({"--host-dir", hostDir_.str(), "--db", ConnectionString(), "create-demo"});
    ASSERT_EQ(created.status, 0) << created.output;
    EXPECT_NE(created.output.find("platform database created: Provider=PostgreSQL;"), std::string::npos) << created.output;
    EXPECT_NE(created.output.find("Password=***"), std::string::npos) << created.output;
    EXPECT_EQ(created.output.find(password), std::string::npos) << created.output;

    db::Connection conn(ConnectionString());
    EXPECT_EQ(conn.Select("select c_value from tsms_parameter where c_item = 'SegmentDBPwd'").Row(0)[0].AsString(), "0");
    EXPECT_EQ(conn.Select("select count(*) from dual").Row(0)[0].AsInteger(), 1);

    const testsupport::ProgramRun checked = RunHost({"--host-dir", hostDir_.str(), "--db", ConnectionString(), "check"});
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("package check: passed"), std::string::npos) << checked.output;

    // A server database is never emptied by the host: a second creation is refused.
    const testsupport::ProgramRun again = RunHost({"--host-dir", hostDir_.str(), "--db", ConnectionString(), "create-demo"});
    EXPECT_NE(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find(password), std::string::npos) << again.output;
    EXPECT_EQ(conn.Select("select count(*) from tsms_parameter").Row(0)[0].AsInteger(), 2);
}

// The whole demo on the server engine: the platform database and the direct-sales
// database each on an empty PostgreSQL database, and the engine copying and generating.
TEST_F(PostgresHostTest, TheDemoRunsWithBothDatabasesOnTheServer) {
    dbtest::PostgresTestDatabase directSales(dbtest::PostgresTestDatabase::Contents::Nothing);
    const std::string password = directSales.ConnectionString().substr(directSales.ConnectionString().find("Password=") + 9);
    const std::vector<std::string> host = {"--host-dir", hostDir_.str(), "--db", ConnectionString()};
    const auto withHost = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), host.begin(), host.end());
        return RunHost(arguments);
    };
    const testsupport::ProgramRun created = withHost({"create-demo"});
    ASSERT_EQ(created.status, 0) << created.output;
    const testsupport::ProgramRun ds = withHost({"--ds-db", directSales.ConnectionString(), "--ds-rows", "30", "create-ds-demo"});
    ASSERT_EQ(ds.status, 0) << ds.output;
    EXPECT_NE(ds.output.find("direct-sales database created: Provider=PostgreSQL;"), std::string::npos) << ds.output;
    EXPECT_EQ(ds.output.find(password), std::string::npos) << ds.output;
    EXPECT_FALSE(std::filesystem::exists(hostDir_ / "directsales.db"));
    // The configuration holds the server's password only scrambled.
    for (const char* file : {"DSDataSet.ini", "help/DSDataSetS.ini"})
        EXPECT_EQ(testsupport::ReadFile(hostDir_ / file).find(password), std::string::npos) << file;

    const testsupport::ProgramRun run = withHost({"--seconds", "3", "--interval", "1", "run"});
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t summary = run.output.rfind("records=");
    ASSERT_NE(summary, std::string::npos) << run.output;
    int records = 0, sms = 0, wechat = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + summary, "records=%d sms=%d wechat=%d", &records, &sms, &wechat), 3)
        << run.output;
    EXPECT_EQ(records, 30) << run.output;
    EXPECT_GT(sms, 0) << run.output;
    EXPECT_GT(wechat, 0) << run.output;
    db::Connection platform(ConnectionString());
    EXPECT_EQ(platform.Select("select count(*) from tsmssend1_DBSet").Row(0)[0].AsInteger(), 30);
}

}  // namespace
