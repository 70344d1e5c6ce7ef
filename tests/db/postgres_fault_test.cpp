// Real faults on the server engine: a backend terminated from another session, under a
// kept query and under a stored-procedure call. The message is recognised as a lost
// connection, and the reconnect idiom brings the connection back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "db/connection.h"
#include "db/pipeline.h"
#include "db/query.h"
#include "db/stored_proc.h"
#include "engines.h"
#include "schema/platform_schema.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"

namespace {

using dbtest::ErrorOf;

class PostgresFaultTest : public dbtest::ConnectedPostgresTest {
protected:
    void SetUp() override {
        ConnectedPostgresTest::SetUp();
        if (IsSkipped()) return;
        schema::RegisterPackages();
        schema::CreatePlatformDatabase(conn_, true);
    }

    // Ends the connection's server process from another session, as an administrator
    // would, and waits until it is gone.
    void TerminateBackend(db::Connection& conn) {
        const int64_t pid = conn.Select("select pg_backend_pid() as pid").Row(0)[0].AsInteger();
        db::Connection admin(ConnectionString());
        ASSERT_EQ(admin.Select("select pg_terminate_backend(:pid) as done", {{"pid", pid}}).Row(0)[0].AsInteger(), 1);
        for (int i = 0; i < 2000; ++i) {
            if (admin.Select("select count(*) from pg_stat_activity where pid = :pid", {{"pid", pid}}).Row(0)[0].AsInteger() == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the backend " << pid << " did not end";
    }
};

TEST_F(PostgresFaultTest, ATerminatedBackendIsALostConnectionThatTheIdiomBringsBack) {
    db::Query query(&conn_);
    query.SetSQL("select c_value from tsms_parameter where c_item = :item");
    query.SetParam("item", "SegmentDBPwd");
    query.Open();
    TerminateBackend(conn_);

    query.SetParam("item", "SegmentDBPwd");
    const std::string first = ErrorOf([&] { query.Open(); });
    EXPECT_TRUE(first.starts_with("ORA-03113")) << first;
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(first)) << first;
    EXPECT_FALSE(query.Active());
    // Once found broken, the session answers without asking the server.
    const std::string later = ErrorOf([&] { conn_.Select("select 1 from dual"); });
    EXPECT_TRUE(later.starts_with("ORA-03114")) << later;
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(later));
    EXPECT_TRUE(conn_.Connected());

    const std::string real = conn_.ConnectionString();
    ASSERT_EQ(ErrorOf([&] { velto::ReconnectConnection(conn_); }), "(no error)");
    EXPECT_EQ(conn_.ConnectionString(), real);
    query.SetParam("item", "SegmentDBPwd");
    query.Open();
    EXPECT_EQ(query.FieldByName("c_value").AsString(), "0");
}

TEST_F(PostgresFaultTest, AProcedureCallOnATerminatedBackendFailsAsLostAndWorksAfterTheIdiom) {
    db::StoredProc proc(&conn_);
    proc.SetProcedureName("PKG_SMS_DS.GetPublishedDate");
    proc.CreateParameter("p_publishedDate", db::ParamType::String, db::ParamDirection::Output, 20, db::Value());
    proc.Execute();
    const std::string date = proc.ParamValue("p_publishedDate").AsString();
    TerminateBackend(conn_);

    const std::string message = ErrorOf([&] { proc.Execute(); });
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(message)) << message;
    velto::ReconnectConnection(conn_, {nullptr, velto::ReconnectProof::OwnQuery});
    proc.Execute();
    EXPECT_EQ(proc.ParamValue("p_publishedDate").AsString(), date);
}

TEST_F(PostgresFaultTest, AWriteOnATerminatedBackendLeavesNothingHalfDone) {
    db::Connection other(ConnectionString());
    TerminateBackend(conn_);
    EXPECT_TRUE(TDBErrorType::IsConnectionLost(ErrorOf([&] {
        conn_.Execute("insert into tsms_parameter (c_item, c_value) values ('Lost', 'x')");
    })));
    EXPECT_EQ(other.Select("select count(*) from tsms_parameter where c_item = 'Lost'").Row(0)[0].AsInteger(), 0);
    // And no transaction was left open on the other sessions' way.
    other.Execute("insert into tsms_parameter (c_item, c_value) values ('Lost', 'y')");
    EXPECT_EQ(other.Select("select c_value from tsms_parameter where c_item = 'Lost'").Row(0)[0].AsString(), "y");
}

// Statements sent ahead to a backend that is gone: every reply comes back as a lost
// connection, without waiting on replies that never come, and the idiom brings the
// connection back.
TEST_F(PostgresFaultTest, StatementsSentAheadToATerminatedBackendComeBackLost) {
    db::Query insert(&conn_), select(&conn_);
    insert.SetSQL("insert into tsms_parameter (c_item, c_value) values (:item, 'y')");
    select.SetSQL("select c_value from tsms_parameter where c_item = :item");
    insert.SetParam("item", "Ahead1");
    insert.ExecSQL();
    select.SetParam("item", "Ahead1");
    select.Open();
    TerminateBackend(conn_);
    {
        db::Pipeline pipeline(conn_);
        for (const char* item : {"Ahead2", "Ahead3"}) {
            insert.SetParam("item", item);
            pipeline.Execute(insert);
            select.SetParam("item", item);
            pipeline.Open(select);
        }
        while (pipeline.Pending() > 0) {
            const std::string message = ErrorOf([&] { std::rethrow_exception(pipeline.Receive()); });
            EXPECT_TRUE(TDBErrorType::IsConnectionLost(message)) << message;
        }
    }
    ASSERT_EQ(ErrorOf([&] { velto::ReconnectConnection(conn_); }), "(no error)");
    EXPECT_EQ(conn_.Select("select count(*) from tsms_parameter where c_item like 'Ahead%'").Row(0)[0].AsInteger(), 1);
}

}  // namespace
