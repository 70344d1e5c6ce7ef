// The PostgreSQL driver's own ground: the forms of its connection string, passwords kept
// out of messages, parameter marks beside PostgreSQL's own syntax, and the statements it
// keeps prepared per session. Then what it had to be made to do as SQLite does, checked
// on both engines: a plan prepared before its table changed, and a failed statement inside
// a procedure's transaction undone alone.
#include <gtest/gtest.h>

#include <mutex>

#include "db/connection.h"
#include "db/dialect.h"
#include "db/procedure_registry.h"
#include "db/query.h"
#include "db/stored_proc.h"
#include "engines.h"
#include "shared/connection/db_error_type.h"

namespace {

using dbtest::ErrorOf;

// The value of a key of the server's connection string.
std::string KeyOf(const std::string& connectionString, const std::string& key) {
    // The value runs from behind the equals sign to the next semicolon or the end. In
    // "A=1;Key=xy;B=2" Key starts at 4 and the semicolon is at 10, so 10 - 4 - 3 - 1 = 2
    // characters are taken from 8, giving xy. The match is case-sensitive and knows no quotes; a
    // missing key gives an empty text.
    const size_t start = connectionString.find(key + "=");
    if (start == std::string::npos) return {};
    const size_t end = connectionString.find(';', start);
    return connectionString.substr(start + key.size() + 1, end == std::string::npos ? std::string::npos : end - start - key.size() - 1);
}

// Takes the server's connection string apart, so that the tests can put it together again in other
// forms or with one part wrong.
class PostgresDriverTest : public dbtest::PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        if (IsSkipped()) return;
        const std::string dataSource = KeyOf(ConnectionString(), "Data Source");   // <socket folder>:<port>/<database>
        // Searched from the right, because the socket folder has slashes of its own. For
        // "/run/pg:5433/t1" the last slash is at 12 and the last colon before it at 7, which
        // leaves the folder /run/pg, the port 5433 and the database t1.
        const size_t slash = dataSource.rfind('/');
        const size_t colon = dataSource.rfind(':', slash);
        socketFolder_ = dataSource.substr(0, colon);
        port_ = dataSource.substr(colon + 1, slash - colon - 1);
        database_ = dataSource.substr(slash + 1);
        password_ = KeyOf(ConnectionString(), "Password");
        // An empty text is found in any message, so without a password the checks that it does not
        // appear would mean nothing.
        ASSERT_FALSE(password_.empty());
    }

    // Whatever is passed in more directly follows the password, so it has to begin with a
    // semicolon.
    std::string With(const std::string& dataSource, const std::string& more = "") const {
        return "Provider=PostgreSQL;Data Source=" + dataSource + ";User ID=velto;Password=" + password_ + more;
    }

    std::string socketFolder_, port_, database_, password_;
};

TEST_F(PostgresDriverTest, DataSourceFormsAndLibpqKeywordsReachTheDatabase) {
    struct Case {
        const char* name;
        std::string connectionString;
    };
    // The third case names the database postgres in its Data Source, and Initial Catalog must win
    // over it.
    const Case cases[] = {
        {"socket folder", With(socketFolder_ + ":" + port_ + "/" + database_)},
        {"loopback address", With("127.0.0.1:" + port_ + "/" + database_)},
        {"Initial Catalog over the database", With(socketFolder_ + ":" + port_ + "/postgres", ";Initial Catalog=" + database_)},
        {"quoted values, keys in any case", "provider=postgresql; data source = '" + socketFolder_ + ":" + port_ + "/" +
                                                database_ + "'; USER ID=velto; password=\"" + password_ + "\""},
    };
    for (const Case& c : cases) {
        db::Connection conn(c.connectionString);
        db::Rows rows;
        // The rows are filled inside the lambda and stay empty if it throws, so the assertion on
        // the message has to come before Row(0) is read.
        const std::string message = ErrorOf([&] { rows = conn.Select("select current_database() as db"); });
        ASSERT_EQ(message, "(no error)") << c.name;
        // Asking the server for its current database shows that the right one was reached, not
        // merely some connection.
        EXPECT_EQ(rows.Row(0)[0].AsString(), database_) << c.name;
    }
    // The application name has to get through to the server, while Persist Security Info, which
    // libpq does not know, must not make the connection fail.
    db::Connection withKeyword(With(socketFolder_ + ":" + port_ + "/" + database_, ";application_name=velto-test;Persist Security Info=False"));
    EXPECT_EQ(withKeyword.Select("select current_setting('application_name') as a").Row(0)[0].AsString(), "velto-test");
    // A database name is only a name, never a further connection string.
    db::Connection expanded(With(socketFolder_ + ":" + port_ + "/dbname=" + database_));
    // libpq can read a database name containing an equals sign as a whole connection string. Were
    // that to happen here, the connection would succeed; taken as a plain name, no such database
    // exists.
    EXPECT_NE(ErrorOf([&] { expanded.Open(); }), "(no error)");
}

TEST_F(PostgresDriverTest, MalformedDataSourcesFailNamingTheDataSourceOnly) {
    // In turn: no port or database at all, letters in the port, a bracket that is never closed,
    // and an empty database name.
    for (const std::string dataSource : {std::string("no-database"), socketFolder_ + ":12ab/" + database_,
                                         std::string("[::1:5432/db"), std::string("localhost/")}) {
        // Constructed outside ErrorOf, since a bad Data Source is reported by Open and not by the
        // constructor.
        db::Connection conn(With(dataSource));
        const std::string message = ErrorOf([&] { conn.Open(); });
        EXPECT_NE(message.find("is not of the form host[:port]/database"), std::string::npos) << dataSource << ": " << message;
        EXPECT_EQ(message.find(password_), std::string::npos) << message;
        EXPECT_FALSE(conn.Connected());
    }
}

TEST_F(PostgresDriverTest, PasswordsNeverAppearInMessages) {
    // Shares its first characters with the real password but is a text of its own; that case
    // searches the message for this whole text, the others for the real password.
    const std::string wrong = "Wr0ng-" + password_.substr(0, 6) + "-secret";
    struct Case {
        const char* name;
        std::string connectionString;
        std::string secret;
        bool lost;
    };
    // The first three reach the server and are refused. The last one points to port 1, where
    // nothing listens, so it alone counts as lost.
    const Case cases[] = {
        {"wrong password", "Provider=PostgreSQL;Data Source=" + socketFolder_ + ":" + port_ + "/" + database_ +
                               ";User ID=velto;Password=" + wrong, wrong, false},
        {"no such database", With(socketFolder_ + ":" + port_ + "/no_such_database"), password_, false},
        {"no such role", "Provider=PostgreSQL;Data Source=127.0.0.1:" + port_ + "/" + database_ +
                             ";User ID=nobody_here;Password=" + password_, password_, false},
        {"no server listening", With(socketFolder_ + ":1/" + database_), password_, true},
    };
    for (const Case& c : cases) {
        db::Connection conn(c.connectionString);
        const std::string message = ErrorOf([&] { conn.Open(); });
        EXPECT_NE(message, "(no error)") << c.name;
        EXPECT_EQ(message.find(c.secret), std::string::npos) << c.name << ": " << message;
        // Only a server out of reach counts as a lost connection; a refusal is configuration.
        EXPECT_EQ(message.starts_with("ORA-03113"), c.lost) << c.name << ": " << message;
        // The classifier that the reconnecting code relies on must agree with the prefix of the
        // message.
        EXPECT_EQ(TDBErrorType::IsConnectionLost(message), c.lost) << c.name << ": " << message;
    }
}

TEST_F(PostgresDriverTest, ParameterMarksBesideLiteralsCommentsCastsAndDollarQuotes) {
    db::Connection conn(ConnectionString());
    // Only the marks outside quotes, comments and casts are parameters. :A and :a are one
    // parameter, used three times with one value; if :b to :e were taken for marks too, they would
    // have no value. The colons of 5::text are a cast.
    db::Rows rows = conn.Select(
        "select ':a' as lit, :A as par, 5::text as cast_value, $$:b$$ as dollar, $t$ ':c' $t$ as tagged, "
        "\"x:y\".\"v:w\" as quoted /* :d */ -- :e\n"
        "from (select 1 as \"v:w\") as \"x:y\" where :a = :a",
        {{"a", "given"}});
    ASSERT_EQ(rows.Count(), 1u);
    const std::vector<db::Value>& row = rows.Row(0);
    EXPECT_EQ(row[0].AsString(), ":a");
    EXPECT_EQ(row[1].AsString(), "given");
    EXPECT_EQ(row[2].AsString(), "5");
    EXPECT_EQ(row[3].AsString(), ":b");
    // Everything between the $t$ tags is kept, blanks and single quotes included.
    EXPECT_EQ(row[4].AsString(), " ':c' ");
    EXPECT_EQ(row[5].AsInteger(), 1);
}

TEST_F(PostgresDriverTest, EachTextIsPreparedOncePerSessionAndTheirNumberIsBounded) {
    db::Connection conn(ConnectionString());
    // The view lists the statements of the asking session only, so the question goes through conn
    // itself. The pattern is bound, so this statement's own text does not contain it and is not
    // counted.
    const auto preparedLike = [&](const std::string& pattern) {
        return conn.Select("select count(*) from pg_prepared_statements where statement like :p", {{"p", pattern}})
            .Row(0)[0].AsInteger();
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(conn.Select("select :n as n", {{"n", i}}).Row(0)[0].AsInteger(), i);
    db::Query query(&conn);
    query.SetSQL("select :n as n");
    query.SetParam("n", 7);
    query.Open();
    // Five selects and a Query used the same text with different values and must share one
    // prepared statement. The driver has turned :n into $1, and the pattern has no wildcard, so it
    // matches exactly.
    EXPECT_EQ(preparedLike("select $1 as n"), 1);

    // The number is part of the text, not a parameter, so this makes 300 different statements,
    // more than a session may keep.
    for (int i = 0; i < 300; ++i) conn.Select("select " + std::to_string(i) + " as n_distinct");
    EXPECT_LE(preparedLike("%n_distinct"), 256);
    // The lower limit shows that a good part of them is still kept and that the upper one is not
    // met by dropping everything.
    EXPECT_GT(preparedLike("%n_distinct"), 100);
    // The first text may have been dropped by now; whether kept or prepared again, it must answer
    // with the new value.
    query.SetSQL("select :n as n");
    query.SetParam("n", 8);
    query.Open();
    EXPECT_EQ(query.FieldByName("n").AsInteger(), 8);
}

// --- on both engines ---

class DriverParityTest : public dbtest::ConnectedEngineTest {
protected:
    void SetUp() override {
        ConnectedEngineTest::SetUp();
        if (IsSkipped()) return;
        // The primary key on l_id is what lets the tests below provoke a refused insert.
        conn_.Execute(conn_.dialect().CreateTable({"t_parity", {db::Numeric("l_id", 10), db::Varchar("c_text", 20)}, {"l_id"}}));
    }
};

TEST_P(DriverParityTest, APlanPreparedBeforeItsTableChangedIsPreparedAgain) {
    conn_.Execute("insert into t_parity (l_id, c_text) values (1, 'a')");
    db::Query query(&conn_);
    // The star makes the columns depend on the table as it was when the statement was prepared.
    query.SetSQL("select * from t_parity");
    query.Open();
    EXPECT_EQ(query.AllRows().Columns().size(), 2u);

    // The change comes from another session, so nothing on conn_ itself tells it that its prepared
    // statement is out of date.
    db::Connection other(ConnectionString());
    other.Execute("alter table t_parity add c_more varchar(10)");
    other.Execute("update t_parity set c_more = 'new'");
    // The same text again, so a kept plan would be picked up. PostgreSQL refuses to run one whose
    // result columns have changed, and the driver has to prepare it anew.
    query.SetSQL("select * from t_parity");
    query.Open();
    ASSERT_EQ(query.AllRows().Columns().size(), 3u);
    EXPECT_EQ(query.FieldByName("c_more").AsString(), "new");
}

constexpr const char* kPackage = "PKG_DRIVERPARITY";

// Inserts a row that already exists, takes the refusal, and inserts another: on both
// engines the refusal has rolled the call back, so the procedure cannot go on half-done.
void RegisterParityPackage() {
    // The registry is one shared instance and the test runs once for each engine, so the
    // registration is guarded to happen a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
        // The answer does not depend on the connection, so this package needs no entry in any
        // database.
        registry.RegisterPackage(kPackage, [](db::Connection&) { return true; });
        registry.RegisterProcedure(kPackage, "AddOrNote", {{"p_refused", db::ParamType::String, db::ParamDirection::Output}},
                                   [](db::ProcedureCall& call) {
                                       db::Connection& conn = call.connection();
                                       // Succeeds and gives the call something to undo: row 2 must
                                       // be gone afterwards.
                                       conn.Execute("insert into t_parity (l_id, c_text) values (2, 'in the call')");
                                       try {
                                           // The test has already stored l_id 1, so the primary
                                           // key refuses this one.
                                           conn.Execute("insert into t_parity (l_id, c_text) values (1, 'again')");
                                       } catch (const db::DbError& e) {
                                           // Nine characters are the length of a code such as
                                           // ORA-03113.
                                           call.SetOutput("p_refused", std::string(e.what()).substr(0, 9));
                                       }
                                       // Catching the refusal does not save the call: row 3 must
                                       // not be stored either, and Execute has to report the
                                       // rollback.
                                       conn.Execute("insert into t_parity (l_id, c_text) values (3, 'after it')");
                                   });
    });
}

TEST_P(DriverParityTest, AStatementRefusedInsideAProcedureRollsTheCallBack) {
    RegisterParityPackage();
    // Stored before the call and outside its transaction, so it has to survive the rollback.
    conn_.Execute("insert into t_parity (l_id, c_text) values (1, 'before')");
    db::StoredProc proc(&conn_);
    proc.SetProcedureName("pkg_driverparity.addornote");
    proc.CreateParameter("p_refused", db::ParamType::String, db::ParamDirection::Output, 20, db::Value());
    EXPECT_NE(ErrorOf([&] { proc.Execute(); }).find("rolled back"), std::string::npos);

    // A second connection sees committed rows only, so it shows what the call really left behind.
    db::Connection other(ConnectionString());
    db::Rows rows = other.Select("select l_id, c_text from t_parity order by l_id");
    ASSERT_EQ(rows.Count(), 1u);
    EXPECT_EQ(rows.Row(0)[1].AsString(), "before");
    // After the failure conn_ must be free for further work, with no transaction left open.
    EXPECT_FALSE(conn_.InTransaction());
}

INSTANTIATE_ON_ENGINES(DriverParityTest);

}  // namespace
