// Connections on every engine: state, connection strings, the reconnect idiom, use from
// another thread, and the lost-connection hook.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/testing.h"
#include "engines.h"

namespace {

using dbtest::ErrorOf;

class ConnectionTest : public dbtest::EngineTest {};

TEST_P(ConnectionTest, OpensAndClosesWithItsState) {
    db::Connection conn(ConnectionString());
    EXPECT_FALSE(conn.Connected());
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(conn.Select("select 1 as one").Row(0)[0].AsInteger(), 1);
    conn.Close();
    EXPECT_FALSE(conn.Connected());
    // Closing twice is allowed and changes nothing.
    conn.Close();
    EXPECT_FALSE(conn.Connected());
}

TEST_P(ConnectionTest, StringIsSetOnlyWhileClosed) {
    db::Connection conn;
    conn.SetConnectionString(ConnectionString());
    EXPECT_EQ(conn.ConnectionString(), ConnectionString());
    conn.Open();
    // While open the string is frozen: the call throws and the old value stays. Once closed, even
    // a string that names no provider is accepted, since it is not looked at until Open.
    EXPECT_THROW(conn.SetConnectionString("1"), db::DbError);
    EXPECT_EQ(conn.ConnectionString(), ConnectionString());
    conn.Close();
    conn.SetConnectionString("1");
    EXPECT_EQ(conn.ConnectionString(), "1");
}

TEST_P(ConnectionTest, StringNamingNoKnownProviderFailsClearly) {
    // The strings are a bare number, an empty one, one with no provider and one with an unknown
    // provider; they share one message.
    for (const std::string text : {"1", "", "Data Source=x.db", "Provider=Oracle;Data Source=x"}) {
        db::Connection conn(text);
        std::string message = ErrorOf([&] { conn.Open(); });
        EXPECT_NE(message.find("Provider cannot be found"), std::string::npos) << text << ": " << message;
        EXPECT_FALSE(conn.Connected()) << text;
    }
}

TEST_P(ConnectionTest, ReconnectIdiomBringsTheConnectionBack) {
    db::Connection conn(ConnectionString());
    conn.Open();
    // Kept first, because the string is about to be replaced by one that cannot open.
    const std::string real = conn.ConnectionString();
    conn.Close();
    conn.SetConnectionString("1");
    EXPECT_THROW(conn.Open(), db::DbError);
    // Close is allowed after a failed Open, and the string can then be set again.
    conn.Close();
    conn.SetConnectionString(real);
    conn.Open();
    EXPECT_EQ(conn.Select("select 1 as one").Count(), 1u);
}

TEST_P(ConnectionTest, EachOpeningIsANewGeneration) {
    db::Connection first(ConnectionString());
    db::Connection second(ConnectionString());
    first.Open();
    second.Open();
    const uint64_t before = first.Generation();
    // Each connection has been opened once, so counters kept per connection would be equal here;
    // generations have to differ across connections as well as across openings of one.
    EXPECT_NE(before, second.Generation());
    first.Close();
    first.Open();
    EXPECT_NE(first.Generation(), before);
    EXPECT_NE(first.Generation(), second.Generation());
}

TEST_P(ConnectionTest, MadeInOneThreadUsedInAnother) {
    db::Connection conn(ConnectionString());
    conn.Open();
    conn.Execute("create table t_thread (c_value varchar(20))");
    db::Query query(&conn);
    query.SetSQL("insert into t_thread (c_value) values (:value)");
    query.SetParam("value", "a");
    // Run once on this thread, so that the worker takes over a query already in use.
    query.ExecSQL();

    std::string failure;
    std::thread worker([&] {
        // An exception leaving the thread function would end the process through std::terminate,
        // so its text is carried out instead; after the join it can be read without a lock.
        try {
            for (const char* value : {"b", "c"}) {
                query.SetSQL("insert into t_thread (c_value) values (:value)");
                query.SetParam("value", value);
                query.ExecSQL();
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(conn.Select("select count(*) from t_thread").Row(0)[0].AsInteger(), 3);
}

TEST_P(ConnectionTest, StringReadFromAnotherThreadWhileSet) {
    // Never opened, so the string may be set throughout.
    db::Connection conn("1");
    const std::string longer = ConnectionString();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            std::string seen = conn.ConnectionString();
            // The writer sets one of two values, so anything else is a mixture read halfway
            // through a change.
            if (seen != "1" && seen != longer) ++torn;
        }
    });
    for (int i = 0; i < 20000; ++i) conn.SetConnectionString(i % 2 ? "1" : longer);
    // The flag ends the reader's loop; without it join would wait for ever.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST_P(ConnectionTest, BrokenConnectionFailsAsLostUntilOpenedAgain) {
    db::Connection conn(ConnectionString());
    conn.Execute("create table t_broken (c_value varchar(20))");
    db::Query query(&conn);
    query.SetSQL("select c_value from t_broken");
    // Opened once before the break, so the query has already been used on the session that is
    // about to be lost.
    query.Open();

    db::testing::MarkConnectionBroken(conn);
    for (const auto& statement : std::vector<std::function<void()>>{
             [&] { conn.Select("select c_value from t_broken"); },
             [&] { conn.Execute("insert into t_broken (c_value) values ('x')"); },
             [&] { query.Open(); },
         })
        EXPECT_TRUE(ErrorOf(statement).starts_with("ORA-03114")) << ErrorOf(statement);
    // Connected stays true after the loss, so it cannot be used to detect one; Close and then Open
    // bring a new session.
    EXPECT_TRUE(conn.Connected());

    conn.Close();
    conn.Open();
    conn.Execute("insert into t_broken (c_value) values ('x')");
    query.Open();   // the query prepares itself again on the new session
    // One row: the insert tried on the broken connection left nothing behind.
    EXPECT_EQ(query.RecordCount(), 1u);
}

TEST_P(ConnectionTest, OnlyAnOpenConnectionCanBeBroken) {
    db::Connection conn(ConnectionString());
    EXPECT_THROW(db::testing::MarkConnectionBroken(conn), db::DbError);
}

INSTANTIATE_ON_ENGINES(ConnectionTest);

// Only the create option makes an SQLite file: a string naming a file that is not there
// fails at once, and says so, instead of opening an empty database.
TEST(SqliteFile, AMissingFileFailsToOpenUnlessMadeOnPurpose) {
    testsupport::TempDir dir;
    // The second path lacks its folder as well as its file.
    for (const std::filesystem::path& file : {dir / "platform.db", dir / "no" / "folder" / "platform.db"}) {
        SCOPED_TRACE(file.string());
        db::Connection conn("Provider=SQLite;Data Source=" + file.string());
        // An explicit Open and a first statement, which opens the connection by itself, must fail
        // alike.
        for (const std::function<void()>& open :
             std::initializer_list<std::function<void()>>{[&] { conn.Open(); }, [&] { conn.Select("select 1"); }}) {
            const std::string message = ErrorOf(open);
            EXPECT_TRUE(message.ends_with(file.string() + ": file not found")) << message;
            EXPECT_FALSE(conn.Connected());
            // Opening with SQLite's default flags would leave an empty file here.
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
    // Made through the create option; a folder is never made.
    db::Connection inMissingFolder("Provider=SQLite;Data Source=" + (dir / "no" / "platform.db").string());
    EXPECT_NE(ErrorOf([&] { inMissingFolder.OpenOrCreate(); }).find("file not found"), std::string::npos);
    db::Connection made("Provider=SQLite;Data Source=" + (dir / "platform.db").string());
    made.OpenOrCreate();
    made.Execute("create table t (n integer)");
    made.Execute("insert into t values (7)");
    made.Close();
    made.OpenOrCreate();   // an existing file is opened as it is
    EXPECT_EQ(made.Select("select n from t").Row(0)[0].AsInteger(), 7);
    // A plain connection opens the file now that it exists.
    db::Connection reopened(made.ConnectionString());
    EXPECT_EQ(reopened.Select("select n from t").Row(0)[0].AsInteger(), 7);
}

// A server database is the server's to make: the create option opens only one that exists.
TEST(PostgresDatabase, IsNeverMadeByTheCreateOption) {
    if (dbtest::PostgresServer().empty()) GTEST_SKIP() << "no PostgreSQL server given (VELTO_PG_CONN)";
    // The same server with another database name, so the failure is about the database and not
    // about reaching the server.
    db::Connection missing(dbtest::WithDatabase(dbtest::PostgresServer(), "velto_never_made"));
    EXPECT_NE(ErrorOf([&] { missing.OpenOrCreate(); }).find("does not exist"), std::string::npos);
    db::Connection existing(dbtest::PostgresServer());
    existing.OpenOrCreate();
    EXPECT_TRUE(existing.Connected());
}

}  // namespace
