/*
 * Breaks open connections on purpose and checks that reconnecting brings them back. The helper
 * returns the message of the first failing statement, which ties these tests to the recognition of
 * lost connections. The tests then vary where the connection string comes from and which statement
 * proves the new session, and look at failures of the proof and of the reopening.
 */
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/engines.h"
#include "db/testing.h"
#include "schema/platform_schema.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "support/temp_dir.h"

namespace {

using velto::ReconnectConnection;
using velto::ReconnectProof;

// Listed by hand, so a new kind of proof has to be added here to be covered.
constexpr ReconnectProof kProofs[] = {ReconnectProof::None, ReconnectProof::OnTarget, ReconnectProof::OwnQuery};

class Reconnect : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        conn = std::make_unique<db::Connection>(ConnectionString());
    }

    // Breaks the open connection and returns the message its next statement fails with.
    std::string Break(db::Connection& connection) {
        // Opened first, so that there is a session to break.
        connection.Open();
        db::testing::MarkConnectionBroken(connection);
        return dbtest::ErrorOf([&] { connection.Select("select 1 from dual"); });
    }

    std::unique_ptr<db::Connection> conn;
};

}  // namespace

TEST_P(Reconnect, BrokenConnectionIsRecognisedAndBroughtBackWithEveryProof) {
    schema::CreatePlatformDatabase(*conn, false);
    for (ReconnectProof proof : kProofs) {
        SCOPED_TRACE(int(proof));
        // The previous round has repaired the connection, so it is broken again for each proof.
        const std::string lost = Break(*conn);
        EXPECT_TRUE(TDBErrorType::IsConnectionLost(lost)) << lost;

        // With no host given, the connection's own string is used.
        ReconnectConnection(*conn, {nullptr, proof});
        EXPECT_TRUE(conn->Connected());
        EXPECT_EQ(conn->ConnectionString(), ConnectionString());
        // A count query returns one row whatever the table holds, so this shows only that the
        // statement ran.
        EXPECT_EQ(conn->Select("select count(*) from tsms_parameter").Count(), 1u);
    }
}

TEST_P(Reconnect, RealStringMayComeFromTheHostConnection) {
    schema::CreatePlatformDatabase(*conn, false);
    const db::Connection host(ConnectionString());
    // The connection's own string is stale: only the host's brings it back.
    db::Connection own("Provider=SQLite;Data Source=/nonexistent-folder/stale.db");
    ReconnectConnection(own, {&host, ReconnectProof::OwnQuery});
    EXPECT_EQ(own.ConnectionString(), ConnectionString());
    EXPECT_TRUE(own.Connected());
    EXPECT_EQ(own.Select("select count(*) from tsysparameter").Count(), 1u);
}

// The platform schema is deliberately not created, which lets the reopening succeed while a proof
// statement fails.
TEST_P(Reconnect, ProofStatementFailuresReachTheCaller) {
    // A database without the platform schema has no dual: only the reopening succeeds.
    struct Case {
        ReconnectProof proof;
        bool fails;
    } cases[] = {{ReconnectProof::None, false}, {ReconnectProof::OnTarget, true}, {ReconnectProof::OwnQuery, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.proof));
        // The message is not looked at here; the call only leaves the connection broken.
        Break(*conn);
        const std::string error = dbtest::ErrorOf([&] { ReconnectConnection(*conn, {nullptr, c.proof}); });
        // ErrorOf returns the text "(no error)" when nothing was thrown, so any other text means a
        // failure.
        EXPECT_EQ(error != "(no error)", c.fails) << error;
        // The proof fails on a missing object, which must not look like another lost connection.
        // The connection stays open and keeps its string despite the error.
        EXPECT_FALSE(TDBErrorType::IsConnectionLost(error)) << error;
        EXPECT_TRUE(conn->Connected());
        EXPECT_EQ(conn->ConnectionString(), ConnectionString());
    }
}

INSTANTIATE_ON_ENGINES(Reconnect);

TEST(ReconnectFailure, ReopeningFailureReachesTheCallerWithTheRealStringKept) {
    testsupport::TempDir dir;
    // The folder "gone" is never made, and SQLite does not create folders, so the database file
    // cannot be opened.
    const std::string real = "Provider=SQLite;Data Source=" + (dir / "gone" / "platform.db").string();
    db::Connection conn(real);
    EXPECT_THROW(ReconnectConnection(conn, {nullptr, ReconnectProof::None}), db::DbError);
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(conn.ConnectionString(), real);
}
