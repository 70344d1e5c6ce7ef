// The database engines every database test runs on, and a fixture that gives each test
// a fresh, empty database on one of them: a file for SQLite, a database created for the
// test on the server the test command started for PostgreSQL. An engine that cannot run
// here (no server given) reports its tests as skipped.
//
//   class MyTest : public dbtest::EngineTest {};
//   TEST_P(MyTest, Something) { db::Connection conn(ConnectionString()); ... }
//   INSTANTIATE_ON_ENGINES(MyTest);
//
// A fixture that overrides SetUp calls EngineTest::SetUp() first and returns when
// IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "support/sqlite_file.h"
#include "support/temp_dir.h"

namespace dbtest {

// An empty database that lives as long as the object.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    virtual std::string ConnectionString() const = 0;
    // Out of reach of its connection string (renamed, sessions on it ended) until
    // BringBack. Connections of the test's own are closed first.
    virtual void PutAway() = 0;
    virtual void BringBack() = 0;
};

class SqliteTestDatabase : public TestDatabase {
public:
    SqliteTestDatabase() : connectionString_(testsupport::NewSqliteDatabase(File())) {}
    std::string ConnectionString() const override { return connectionString_; }
    void PutAway() override { std::filesystem::rename(File(), dir_ / "away.db"); }
    void BringBack() override { std::filesystem::rename(dir_ / "away.db", File()); }

private:
    std::filesystem::path File() const { return dir_ / "platform.db"; }

    testsupport::TempDir dir_;
    std::string connectionString_;
};

// The server the test command started, by the connection string of a database on it
// whose role may create databases; empty when none was given.
inline std::string PostgresServer() {
    const char* conn = std::getenv("VELTO_PG_CONN");
    return conn ? conn : "";
}

// The connection string with the database of its Data Source replaced.
inline std::string WithDatabase(const std::string& connectionString, const std::string& database) {
    const std::string key = "Data Source=";
    const size_t start = connectionString.find(key);
    if (start == std::string::npos) throw db::DbError("no Data Source in the server's connection string");
    size_t end = connectionString.find(';', start);
    if (end == std::string::npos) end = connectionString.size();
    const size_t slash = connectionString.rfind('/', end);
    if (slash == std::string::npos || slash < start) throw db::DbError("no database in the Data Source");
    return connectionString.substr(0, slash + 1) + database + connectionString.substr(end);
}

// A database of its own on the server, made for one test and dropped after it, holding
// what the SQLite driver gives every session (the engine's compatibility functions), or
// nothing at all, as a database an administrator has just made.
class PostgresTestDatabase : public TestDatabase {
public:
    enum class Contents { CompatibilityFunctions, Nothing };

    explicit PostgresTestDatabase(Contents contents = Contents::CompatibilityFunctions) : admin_(PostgresServer()) {
        static std::atomic<int> counter{0};
        name_ = "velto_t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        admin_.Execute("create database " + name_ + " strategy = file_copy");
        connectionString_ = WithDatabase(PostgresServer(), name_);
        if (contents == Contents::Nothing) return;
        db::Connection conn(connectionString_);
        for (const std::string& statement : conn.dialect().CompatibilityStatements()) conn.Execute(statement);
    }

    ~PostgresTestDatabase() override {
        // A test that restarted the server leaves the admin session broken: one more try
        // on a new session; what still fails is left to the test command's clean-up.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                admin_.Execute("drop database if exists " + CurrentName() + " with (force)");
                return;
            } catch (const db::DbError&) {
                admin_.Close();
            }
        }
    }

    std::string ConnectionString() const override { return connectionString_; }
    void PutAway() override { Rename(name_, name_ + "_away"); }
    void BringBack() override { Rename(name_ + "_away", name_); }
    const std::string& Name() const { return name_; }

private:
    std::string CurrentName() const { return away_ ? name_ + "_away" : name_; }
    void Rename(const std::string& from, const std::string& to) {
        admin_.Execute("select pg_terminate_backend(pid) from pg_stat_activity where datname = :name",
                       {{"name", from}});
        admin_.Execute("alter database " + from + " rename to " + to);
        away_ = !away_;
    }

    db::Connection admin_;
    std::string name_;
    std::string connectionString_;
    bool away_ = false;
};

struct Engine {
    std::string name;
    std::function<std::string()> unavailableReason;   // empty when it can run here
    std::function<std::unique_ptr<TestDatabase>()> createDatabase;
};

inline const std::vector<Engine>& Engines() {
    static const std::vector<Engine> engines = {
        {"SQLite", [] { return std::string(); }, [] { return std::make_unique<SqliteTestDatabase>(); }},
        {"PostgreSQL",
         [] {
             return PostgresServer().empty()
                        ? std::string("no PostgreSQL server given (VELTO_PG_CONN); make test and make bench start one")
                        : std::string();
         },
         [] { return std::make_unique<PostgresTestDatabase>(); }},
    };
    return engines;
}

// The engine of that name ("SQLite", "PostgreSQL"); for benchmarks that run on each.
inline const Engine& EngineNamed(const std::string& name) {
    for (const Engine& engine : Engines())
        if (engine.name == name) return engine;
    throw db::DbError("no engine " + name);
}

inline void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }

class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (std::string reason = GetParam().unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
        database_ = GetParam().createDatabase();
    }

    std::string ConnectionString() const { return database_->ConnectionString(); }
    const std::string& EngineName() const { return GetParam().name; }

private:
    std::unique_ptr<TestDatabase> database_;
};

// For what only the server engine has: a fresh database on the test command's server,
// or the test reported as skipped.
class PostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PostgresServer().empty()) GTEST_SKIP() << "no PostgreSQL server given (VELTO_PG_CONN)";
        database_ = std::make_unique<PostgresTestDatabase>();
    }

    std::string ConnectionString() const { return database_->ConnectionString(); }

private:
    std::unique_ptr<PostgresTestDatabase> database_;
};

// A database fixture with a connection to its database, set from SetUp on. A fixture that
// overrides SetUp calls the base's SetUp() first and returns when IsSkipped().
template <class DatabaseTest>
class WithConnection : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (this->IsSkipped()) return;
        conn_.SetConnectionString(this->ConnectionString());
    }

    db::Connection conn_;
};

class ConnectedEngineTest : public WithConnection<EngineTest> {};
class ConnectedPostgresTest : public WithConnection<PostgresTest> {};

// The message of the DbError an action raises; "(no error)" when it raises none.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const db::DbError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace dbtest

#define INSTANTIATE_ON_ENGINES(suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::ValuesIn(::dbtest::Engines()),     \
                             [](const ::testing::TestParamInfo<::dbtest::Engine>& info) {  \
                                 return info.param.name;                                   \
                             })
