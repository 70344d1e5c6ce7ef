// What an idle pass of the generation thread costs in database mode (every record handled,
// nothing new) after few and after many handled records, side by side in alternate rounds,
// each measured in a process of its own: CPU time per pass (the program's and, on
// PostgreSQL, that of the server's backends) and peak memory. The counter "ratio" is the
// lower of the two costs' ratios, at few over at many.
//  - IdlePass: the margin passed (margin 0), 1 000 against 100 000 records;
//  - IdlePassInsideTheMargin: the default margin of 10 minutes, not yet passed, so that
//    every pass offers all the records again, 1 000 against 50 000.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/engines.h"
#include "engine/velto_create_thread.h"
#include "schema/direct_sales_database.h"
#include "schema/platform_schema.h"
#include "shared/config/data_set_cfg.h"
#include "shared/config/data_set_type.h"
#include "support/engine_benchmarks.h"
#include "support/fresh_process.h"
#include "support/generation_setup.h"
#include "support/process_usage.h"
#include "support/side_by_side.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/host_folder.h"

namespace {

constexpr int kFewRecords = 1000;
constexpr int kRounds = 5;

struct IdleCase {
    int manyRecords;
    bool insideMargin;
    size_t passes;   // measured in each process; inside the margin few enough to stay in it
};

// A platform and a direct-sales database holding the same records, mapped in database
// mode, every record generated and the settled serial at the last of them.
struct HandledRecords {
    HandledRecords(const dbtest::Engine& engine, int records, const IdleCase& idle)
        : platform(engine.createDatabase()), directSales(engine.createDatabase()), passes(idle.passes) {
        db::Connection cs(platform->ConnectionString());
        benchsupport::CreateGenerationPlatform(cs, records, "3");
        if (!idle.insideMargin)
            cs.Execute("insert into tsms_parameter (c_item, c_value) values ('DsDataMaxSerialMargin', '0')");
        db::Connection ds(directSales->ConnectionString());
        schema::CreateDirectSalesDatabase(ds);
        benchsupport::AddSendRecords(ds, "TSMSSEND", 1, records);

        ui::SetHostFolder(hostFolder.str());
        std::filesystem::create_directories(hostFolder / "help");
        TDataSetCfg config(false);
        config.Data->Connstr = directSales->ConnectionString();
        config.Data->SendTable = benchsupport::kInterfaceTable;
        config.SaveConfig();

        if (benchsupport::CallCreateVelto(cs) != records) throw std::runtime_error("the records were not all generated");
        // The statistics a running server's autovacuum would have gathered by now.
        if (engine.name == "PostgreSQL")
            for (db::Connection* conn : {&cs, &ds}) conn->Execute("analyze");
    }

    // The arguments of the fresh process: host folder, platform database, direct-sales
    // database name, passes measured.
    std::vector<std::string> Arguments() const {
        const auto* server = dynamic_cast<const dbtest::PostgresTestDatabase*>(directSales.get());
        return {hostFolder.str(), platform->ConnectionString(), server ? server->Name() : "", std::to_string(passes)};
    }

    testsupport::TempDir hostFolder;
    std::unique_ptr<dbtest::TestDatabase> platform;
    std::unique_ptr<dbtest::TestDatabase> directSales;
    size_t passes;
};

// The CPU time so far of the server backends serving the worker's two connections.
double BackendCpuSeconds(db::Connection& platform, const std::string& directSalesDatabase) {
    if (directSalesDatabase.empty()) return 0;
    const db::Rows backends = platform.Select(
        "select pg_backend_pid() union select pid from pg_stat_activity where datname = :ds", {{"ds", directSalesDatabase}});
    double seconds = 0;
    for (size_t i = 0; i < backends.Count(); ++i) {
        const double spent = benchsupport::OtherProcessCpuSeconds(pid_t(backends.Row(i)[0].AsInteger()));
        if (spent < 0) throw std::runtime_error("the server's backends cannot be read in /proc");
        seconds += spent;
    }
    return seconds;
}

// In a fresh process: the engine started on the databases, one pass to start up, then the
// measured passes.
benchsupport::Figures IdlePasses(const std::vector<std::string>& arguments) {
    schema::RegisterPackages();
    ui::SetHostFolder(arguments.at(0));
    testsupport::TestHost host(arguments.at(1));
    const std::string directSalesDatabase = arguments.at(2);
    const size_t measuredPasses = std::stoul(arguments.at(3));
    size_t passes = 0;
    double cpuAtStart = 0, serverAtStart = 0, cpu = 0, server = 0;
    engine::TVeltoCreateThread* self = nullptr;
    engine::TVeltoCreateThread::Options options;
    options.createSuspended = true;
    options.sleeper = [&](int64_t) {
        ++passes;
        if (passes == 1) {
            serverAtStart = BackendCpuSeconds(self->PlatformConnection(), directSalesDatabase);
            cpuAtStart = benchsupport::ProcessCpuSeconds();
        } else if (passes == 1 + measuredPasses) {
            cpu = benchsupport::ProcessCpuSeconds() - cpuAtStart;
            server = BackendCpuSeconds(self->PlatformConnection(), directSalesDatabase) - serverAtStart;
            self->Terminate();
        }
    };
    engine::TVeltoCreateThread thread(host.Context(), 0, options);
    self = &thread;
    thread.Start();
    while (thread.Running) usleep(1000);
    host.DrainLog();
    if (thread.RecordCount != 0 || passes < 1 + measuredPasses) throw std::runtime_error("the passes were not idle");
    return {{"cpu_ms_per_pass", 1000 * (cpu + server) / measuredPasses},
            {"peak_kb", double(benchsupport::PeakResidentKilobytes())}};
}

const bool idlePassesRegistered = benchsupport::RegisterFreshMeasurement("idle-passes", IdlePasses);

void IdleSideBySide(benchmark::State& state, const dbtest::Engine& engine, const IdleCase& idle) {
    const HandledRecords few(engine, kFewRecords, idle);
    const HandledRecords many(engine, idle.manyRecords, idle);
    std::vector<double> ratios, cpuFew, cpuMany, peakFew, peakMany;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const benchsupport::Figures atFew = benchsupport::MeasureInFreshProcess("idle-passes", few.Arguments());
            const benchsupport::Figures atMany = benchsupport::MeasureInFreshProcess("idle-passes", many.Arguments());
            cpuFew.push_back(atFew.at("cpu_ms_per_pass"));
            cpuMany.push_back(atMany.at("cpu_ms_per_pass"));
            peakFew.push_back(atFew.at("peak_kb"));
            peakMany.push_back(atMany.at("peak_kb"));
            ratios.push_back(std::min(cpuFew.back() / cpuMany.back(), peakFew.back() / peakMany.back()));
        }
    }
    const std::string manyName = std::to_string(idle.manyRecords);
    benchsupport::ReportRounds(state, ratios,
                               {{"cpu_ms_at_1000", cpuFew},
                                {"cpu_ms_at_" + manyName, cpuMany},
                                {"peak_kb_at_1000", peakFew},
                                {"peak_kb_at_" + manyName, peakMany}});
}

void IdlePass(benchmark::State& state, const dbtest::Engine& engine) { IdleSideBySide(state, engine, {100000, false, 1000}); }

void IdlePassInsideTheMargin(benchmark::State& state, const dbtest::Engine& engine) {
    IdleSideBySide(state, engine, {50000, true, 100});
}

const bool registered = benchsupport::RegisterOnEngines("IdlePass", IdlePass) &&
                        benchsupport::RegisterOnEngines("IdlePassInsideTheMargin", IdlePassInsideTheMargin);

}  // namespace

BENCHSUPPORT_MAIN()
