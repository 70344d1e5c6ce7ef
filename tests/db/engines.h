// The database engines every database test runs on, and a fixture that gives each test
// a fresh, empty database on one of them. An engine that cannot run here (no server
// given) reports its tests as skipped.
//
//   class MyTest : public dbtest::EngineTest {};
//   TEST_P(MyTest, Something) { db::Connection conn(ConnectionString()); ... }
//   INSTANTIATE_ON_ENGINES(MyTest);
//
// A fixture that overrides SetUp calls EngineTest::SetUp() first and returns when
// IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/db_error.h"
#include "support/temp_dir.h"

namespace dbtest {

// An empty database that lives as long as the object.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    virtual std::string ConnectionString() const = 0;
};

class SqliteTestDatabase : public TestDatabase {
public:
    std::string ConnectionString() const override {
        return "Provider=SQLite;Data Source=" + (dir_ / "platform.db").string();
    }

private:
    testsupport::TempDir dir_;
};

struct Engine {
    std::string name;
    std::function<std::string()> unavailableReason;   // empty when it can run here
    std::function<std::unique_ptr<TestDatabase>()> createDatabase;
};

inline const std::vector<Engine>& Engines() {
    static const std::vector<Engine> engines = {
        {"SQLite", [] { return std::string(); }, [] { return std::make_unique<SqliteTestDatabase>(); }},
    };
    return engines;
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
