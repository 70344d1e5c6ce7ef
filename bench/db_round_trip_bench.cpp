// The round trip of one small statement, side by side on each engine: a kept query that
// reads one parameter row, and the same text run afresh on the connection each time.
// PostgreSQL runs on the server that make bench starts (VELTO_PG_CONN).
#include <benchmark/benchmark.h>

#include <memory>

#include "db/connection.h"
#include "db/engines.h"
#include "db/query.h"
#include "schema/platform_schema.h"

namespace {

constexpr const char* kStatement = "select c_value from tsms_parameter where c_item = :item";

// A platform database on the engine, made once per benchmark run; none when the engine
// cannot run here, the benchmark then skipped with the reason.
std::unique_ptr<dbtest::TestDatabase> PlatformDatabase(benchmark::State& state, const std::string& engine) {
    const dbtest::Engine& chosen = dbtest::EngineNamed(engine);
    if (const std::string reason = chosen.unavailableReason(); !reason.empty()) {
        state.SkipWithError(reason.c_str());
        return nullptr;
    }
    std::unique_ptr<dbtest::TestDatabase> database = chosen.createDatabase();
    db::Connection conn(database->ConnectionString());
    schema::CreatePlatformDatabase(conn, true);
    return database;
}

void KeptQuery(benchmark::State& state, const std::string& engine) {
    auto database = PlatformDatabase(state, engine);
    if (!database) return;
    db::Connection conn(database->ConnectionString());
    db::Query query(&conn);
    for (auto _ : state) {
        query.SetSQL(kStatement);
        query.SetParam("item", "SegmentDBPwd");
        query.Open();
        benchmark::DoNotOptimize(query.FieldByName("c_value"));
    }
    state.SetItemsProcessed(state.iterations());
}

void StatementOnTheConnection(benchmark::State& state, const std::string& engine) {
    auto database = PlatformDatabase(state, engine);
    if (!database) return;
    db::Connection conn(database->ConnectionString());
    for (auto _ : state) benchmark::DoNotOptimize(conn.Select(kStatement, {{"item", "SegmentDBPwd"}}));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(KeptQuery, SQLite, std::string("SQLite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KeptQuery, PostgreSQL, std::string("PostgreSQL"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StatementOnTheConnection, SQLite, std::string("SQLite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StatementOnTheConnection, PostgreSQL, std::string("PostgreSQL"))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
