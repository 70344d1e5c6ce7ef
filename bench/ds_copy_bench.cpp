// The copy of 100 000 new TSMSSEND rows (an existence test and an insert per row, each
// committing by itself, every value checked against its column) beside the engine's own
// bulk path: one INSERT ... SELECT of the same rows from a table of the same layout on the
// platform database into a table of the same layout, unchecked. Both targets are emptied
// the same way before each side; the sides alternate, first one then the other leading.
// The counter "ratio" is the copy's rate over the bulk rate, the median of the rounds
// ("ratio_min" the lowest); higher is better.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/dialect.h"
#include "db/engines.h"
#include "engine/ds_column_probe.h"
#include "engine/ds_table_copy.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "support/engine_benchmarks.h"
#include "support/side_by_side.h"
#include "support/test_host.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;
constexpr const char* kCopied = "tsmssend1_DBSet";    // the copy's target
constexpr const char* kSource = "tsmssend_bulk_source";
constexpr const char* kBulk = "tsmssend_bulk_target";

struct Databases {
    explicit Databases(const dbtest::Engine& engine)
        : platformDb(engine.createDatabase()), dsDb(engine.createDatabase()), host(platformDb->ConnectionString()),
          ds(dsDb->ConnectionString()) {
        schema::CreatePlatformDatabase(cs(), false);
        schema::CreateDirectSalesDatabase(ds);
        schema::InsertDirectSalesDemoData(ds, kRows);
        engine::CheckDsSendColumns(host.Context(), ds);
        schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::SmsSend, kCopied);
        // The bulk side's tables: the layout of the local table, its indexes under names of their own.
        for (const char* table : {kSource, kBulk})
            cs().Execute(cs().dialect().CreateTable(schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, table).table));
        cs().Execute("create unique index bulk_target_send on " + std::string(kBulk) + " (C_SYSNAME, N_SERIAL)");
        cs().Execute("create index bulk_target_serial on " + std::string(kBulk) + " (N_SERIAL)");
        // The same rows as the copy writes them.
        if (!engine::ImportDsTable(host.Context(), ds, "TSMSSEND", cs(), kCopied, false, true) || Count(kCopied) != kRows)
            throw db::DbError("the copy failed");
        cs().Execute("insert into " + std::string(kSource) + " select * from " + kCopied);
    }

    db::Connection& cs() { return host.Connection(); }

    void Empty(const char* table) { cs().Execute(cs().dialect().TruncateTable(table)); }

    int64_t Count(const char* table) {
        return cs().Select("select count(*) from " + std::string(table)).Row(0)[0].AsInteger();
    }

    std::unique_ptr<dbtest::TestDatabase> platformDb;
    std::unique_ptr<dbtest::TestDatabase> dsDb;
    testsupport::TestHost host;
    db::Connection ds;
};

using benchsupport::Seconds;

void CopyBesideInsertSelect(benchmark::State& state, const dbtest::Engine& engine) {
    Databases dbs(engine);
    std::vector<double> copyRates, bulkRates, ratios;
    const auto copySide = [&] {
        dbs.Empty(kCopied);
        const double seconds = Seconds([&] {
            if (!engine::ImportDsTable(dbs.host.Context(), dbs.ds, "TSMSSEND", dbs.cs(), kCopied, false, true))
                state.SkipWithError("the copy failed");
        });
        if (dbs.Count(kCopied) != kRows) state.SkipWithError("the copy left rows out");
        return seconds;
    };
    const auto bulkSide = [&] {
        dbs.Empty(kBulk);
        const double seconds = Seconds([&] {
            dbs.cs().Execute("insert into " + std::string(kBulk) + " select * from " + kSource);
        });
        if (dbs.Count(kBulk) != kRows) state.SkipWithError("the bulk insert left rows out");
        return seconds;
    };
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < kRounds; ++round) {
            double copy = 0, bulk = 0;
            if (round % 2 == 0) {
                copy = copySide();
                bulk = bulkSide();
            } else {
                bulk = bulkSide();
                copy = copySide();
            }
            copyRates.push_back(kRows / copy);
            bulkRates.push_back(kRows / bulk);
            ratios.push_back(bulk / copy);
            total += copy + bulk;
        }
        state.SetIterationTime(total);
    }
    benchsupport::ReportRounds(state, ratios, {{"copy_rows_per_s", copyRates}, {"bulk_rows_per_s", bulkRates}});
}

const bool registered = benchsupport::RegisterOnEngines("CopyBesideInsertSelect", CopyBesideInsertSelect, true);

}  // namespace

BENCHMARK_MAIN();
