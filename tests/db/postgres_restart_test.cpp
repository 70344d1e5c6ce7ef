// The server stopped and started again under an open connection: statements fail as on a
// lost connection, a reconnection fails while the server is down, and the reconnect idiom
// brings the connection back once it is up. The test command gives the server's control
// command in VELTO_PG_CTL; these tests run alone, since they stop the server for everyone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "db/connection.h"
#include "db/query.h"
#include "engines.h"
#include "schema/platform_schema.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"

namespace {

using dbtest::ErrorOf;

std::string ServerControl() {
    const char* control = std::getenv("VELTO_PG_CTL");
    return control ? control : "";
}

bool RunControl(const std::string& action) {
    return std::system((ServerControl() + " " + action + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts the server again at the end of the test, whatever happened in it.
struct ServerBackAtEnd {
    ~ServerBackAtEnd() { RunControl("start"); }
};

class PostgresRestartTest : public dbtest::ConnectedPostgresTest {
protected:
    void SetUp() override {
        if (ServerControl().empty()) GTEST_SKIP() << "no control of the PostgreSQL server given (VELTO_PG_CTL)";
        ConnectedPostgresTest::SetUp();
        if (IsSkipped()) return;
        schema::CreatePlatformDatabase(conn_, true);
    }
};

TEST_F(PostgresRestartTest, ServerStoppedAndStartedUnderAnOpenConnection) {
    db::Query query(&conn_);
    query.SetSQL("select c_value from tsms_parameter where c_item = :item");
    query.SetParam("item", "DsDataMaxSerialNo");
    query.Open();

    ServerBackAtEnd guard;
    ASSERT_TRUE(RunControl("stop -m fast"));
    query.SetParam("item", "DsDataMaxSerialNo");
    const std::string down = ErrorOf([&] { query.Open(); });
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(down)) << down;

    const std::string reconnectDown = ErrorOf([&] { velto::ReconnectConnection(conn_); });
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(reconnectDown)) << reconnectDown;
    EXPECT_FALSE(conn_.Connected());

    ASSERT_TRUE(RunControl("start"));
    ASSERT_EQ(ErrorOf([&] { velto::ReconnectConnection(conn_); }), "(no error)");
    query.SetParam("item", "DsDataMaxSerialNo");
    query.Open();
    EXPECT_EQ(query.FieldByName("c_value").AsString(), "0");
}

// A server that is shutting down still answers a new connection, with a refusal that says
// it cannot take sessions: at connect that counts as a lost connection, as its SQLSTATE
// does for a statement.
TEST_F(PostgresRestartTest, ConnectingToAServerThatShutsDownIsALostConnection) {
    conn_.Select("select 1 from dual");   // a session the smart shutdown waits for
    ServerBackAtEnd guard;
    ASSERT_TRUE(RunControl("stop -m smart -W"));
    std::string message;
    for (int attempt = 0; attempt < 500 && message.find("shutting down") == std::string::npos; ++attempt) {
        db::Connection fresh(ConnectionString());
        message = ErrorOf([&] { fresh.Open(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(message.starts_with("ORA-03113")) << message;
    EXPECT_NE(message.find("the database system is shutting down"), std::string::npos) << message;
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(message)) << message;
    ASSERT_TRUE(RunControl("stop -m fast"));
}

TEST_F(PostgresRestartTest, ServerRestartedBetweenStatements) {
    conn_.Select("select 1 from dual");
    ServerBackAtEnd guard;
    ASSERT_TRUE(RunControl("restart -m fast"));
    const std::string message = ErrorOf([&] { conn_.Select("select 1 from dual"); });
    EXPECT_TRUE(message.starts_with("ORA-03113")) << message;
    velto::ReconnectConnection(conn_);
    EXPECT_EQ(conn_.Select("select count(*) from dual").Row(0)[0].AsInteger(), 1);
}

}  // namespace
