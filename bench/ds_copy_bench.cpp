// The copy of 100 000 new TSMSSEND rows (one existence test and one insert per row, each
// committing by itself) beside a bulk copy of the same rows with the same insert in one
// transaction, on every engine that can run here. The counter "ratio" is the copy's rate
// over the bulk rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "db/connection.h"
#include "db/engines.h"
#include "db/query.h"
#include "engine/ds_column_probe.h"
#include "engine/ds_table_copy.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "support/side_by_side.h"
#include "support/test_host.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kLocal = "tsmssend1_DBSet";

struct Databases {
    explicit Databases(const dbtest::Engine& engine)
        : platformDb(engine.createDatabase()), dsDb(engine.createDatabase()), host(platformDb->ConnectionString()),
          ds(dsDb->ConnectionString()) {
        schema::CreatePlatformDatabase(host.Connection(), false);
        schema::CreateDirectSalesDatabase(ds);
        schema::InsertDirectSalesDemoData(ds, kRows);
        engine::CheckDsSendColumns(host.Context(), ds);
    }

    db::Connection& cs() { return host.Connection(); }

    void EmptyLocalTable() {
        cs().Execute("drop table if exists " + std::string(kLocal));
        schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::SmsSend, kLocal);
    }

    std::unique_ptr<dbtest::TestDatabase> platformDb;
    std::unique_ptr<dbtest::TestDatabase> dsDb;
    testsupport::TestHost host;
    db::Connection ds;
};

// The same rows, read as the copy reads them, inserted with the same statement in one transaction.
void BulkCopy(Databases& dbs) {
    db::Query source(&dbs.ds);
    source.SetSQL("select * from TSMSSEND order by N_SERIAL");
    source.Open();
    source.Detach();
    const db::Rows& rows = source.AllRows();
    std::string names, values;
    for (const std::string& column : rows.Columns()) {
        names += (names.empty() ? "" : ", ") + column;
        values += (values.empty() ? ":" : ", :") + column;
    }
    db::Query insert(&dbs.cs());
    insert.SetSQL("insert into  " + std::string(kLocal) + "\r(" + names + ")\rvalues \r(" + values + ")");
    dbs.cs().Execute("begin");
    for (size_t i = 0; i < rows.Count(); ++i) {
        for (size_t c = 0; c < rows.Columns().size(); ++c) insert.SetParam(rows.Columns()[c], rows.Row(i)[c]);
        insert.ExecSQL();
    }
    dbs.cs().Execute("commit");
}

using benchsupport::Seconds;

void CopyBesideBulk(benchmark::State& state, const dbtest::Engine* engine) {
    if (std::string reason = engine->unavailableReason(); !reason.empty()) {
        state.SkipWithError(reason.c_str());
        return;
    }
    Databases dbs(*engine);
    double copySeconds = 0, bulkSeconds = 0;
    for (auto _ : state) {
        dbs.EmptyLocalTable();
        const double copy = Seconds([&] {
            if (!engine::ImportDsTable(dbs.host.Context(), dbs.ds, "TSMSSEND", dbs.cs(), kLocal, false, true))
                state.SkipWithError("the copy failed");
        });
        dbs.EmptyLocalTable();
        const double bulk = Seconds([&] { BulkCopy(dbs); });
        state.SetIterationTime(copy + bulk);
        copySeconds += copy;
        bulkSeconds += bulk;
    }
    const double iterations = double(state.iterations());
    state.counters["copy_rows_per_s"] = kRows * iterations / copySeconds;
    state.counters["bulk_rows_per_s"] = kRows * iterations / bulkSeconds;
    state.counters["ratio"] = bulkSeconds / copySeconds;
}

const bool registered = [] {
    for (const dbtest::Engine& engine : dbtest::Engines())
        benchmark::RegisterBenchmark(("CopyBesideBulk/" + engine.name).c_str(), CopyBesideBulk, &engine)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
