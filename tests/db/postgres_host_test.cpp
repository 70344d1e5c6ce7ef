// The host program on the server engine: create-demo makes the platform database on an
// empty PostgreSQL database, shows its connection string without the password, refuses
// a database that is not empty, and the package check then passes on it.
#include <gtest/gtest.h>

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

}  // namespace
