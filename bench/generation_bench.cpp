// One generation pass over 100 000 pending interface records, side by side with the same
// composition done as one set-based statement (the engine's limit), on each engine; and
// the generation thread's memory over 10 000 short passes, which must stay flat.
// PostgreSQL runs on the server the bench command starts (VELTO_PG_CONN).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <memory>

#include "db/connection.h"
#include "db/engines.h"
#include "db/stored_proc.h"
#include "engine/velto_create_thread.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "schema/synonym_table.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/host_folder.h"

namespace {

constexpr int kRecords = 100000;
constexpr char kTable[] = "tsmssend1_DBSet";
constexpr char kContent[] = "尊敬的<VC_ACCONAME>，您申购的基金<VC_FUNDCODE>已受理，申请编号<VC_REQUESTNO>，<金额>。";

bool Unavailable(benchmark::State& state, const std::string& engine) {
    if (engine == "PostgreSQL" && dbtest::PostgresServer().empty()) {
        state.SkipWithError("no PostgreSQL server given (VELTO_PG_CONN); scripts/run-bench.sh starts one");
        return true;
    }
    return false;
}

// A platform database with one SMS template that every record matches, and `records`
// pending records in the local interface table.
std::unique_ptr<dbtest::TestDatabase> PlatformDatabase(const std::string& engine, int records) {
    std::unique_ptr<dbtest::TestDatabase> database;
    if (engine == "SQLite")
        database = std::make_unique<dbtest::SqliteTestDatabase>();
    else
        database = std::make_unique<dbtest::PostgresTestDatabase>();
    db::Connection conn(database->ConnectionString());
    schema::CreatePlatformDatabase(conn, false);
    schema::CreateLocalInterfaceTable(conn, schema::LocalTableKind::SmsSend, kTable);
    schema::SetSynonym(conn, schema::kInterfaceTableRow, kTable, "2");
    conn.Execute(
        "insert into tsms_taskds (l_smsid, c_taskname, c_businflag, c_status, c_content, c_isuse, c_mediatype, "
        "l_limmitdate, l_limmittimes, l_limmittimee) values (1, 'bench', '022', '1', :content, '1', '0,', 0, 0, 1439)",
        {{"content", kContent}});
    conn.Execute(
        "insert into tsms_taskmacrods (l_taskid, c_macro, c_describe, c_content, c_type, l_serial, l_parent) "
        "values (0, :macro, :macro, :format, '2', 1, 0)",
        {{"macro", "<金额>"}, {"format", "金额<EN_BALANCE>元"}});
    conn.Execute(std::string("insert into ") + kTable +
                     " (N_SERIAL, C_MOBILE, C_CONTENT, C_STATUS, C_BUSINFLAG, VC_ACCONAME, VC_FUNDCODE, VC_REQUESTNO, "
                     "EN_BALANCE) with recursive n(i) as (select 1 union all select i + 1 from n where i < :records) "
                     "select i, '139' || (10000000 + i), 'x', '1', '022', :name, '000001', 'REQ' || i, 1000 + i from n",
                 {{"records", records}, {"name", "张三"}});
    return database;
}

void ClearGenerated(db::Connection& conn) {
    conn.Execute("delete from tsms_dssendsms");
    conn.Execute("delete from tsms_dscreated");
}

void CallCreateVelto(db::Connection& conn) {
    db::StoredProc proc(&conn);
    proc.SetProcedureName("pkg_sms_ds.createvelto");
    proc.CreateParameter("p_user", db::ParamType::String, db::ParamDirection::Input, 80, "admin");
    proc.CreateParameter("p_registeddstask", db::ParamType::String, db::ParamDirection::Input, 4000, "1");
    for (const char* name : {"p_dsrecordcount", "p_smscount", "p_result", "p_wxdsrecordcount", "p_wxsmscount", "p_wxresult"})
        proc.CreateParameter(name, db::ParamType::Integer, db::ParamDirection::Output, 100, 0);
    proc.Execute();
    if (proc.ParamValue("p_smscount").AsInteger() != kRecords) throw db::DbError("the pass missed records");
}

void GenerationPass(benchmark::State& state, const std::string& engine) {
    if (Unavailable(state, engine)) return;
    schema::RegisterPackages();
    auto database = PlatformDatabase(engine, kRecords);
    db::Connection conn(database->ConnectionString());
    for (auto _ : state) {
        state.PauseTiming();
        ClearGenerated(conn);
        state.ResumeTiming();
        CallCreateVelto(conn);
    }
}

// The same messages and status rows made by two statements in one transaction.
void SetBasedComposition(benchmark::State& state, const std::string& engine) {
    if (Unavailable(state, engine)) return;
    auto database = PlatformDatabase(engine, kRecords);
    db::Connection conn(database->ConnectionString());
    const std::string pending = std::string(" from ") + kTable +
                                " t where not exists (select 1 from tsms_dscreated c where c.l_smsid = 1 and "
                                "c.n_serial = t.N_SERIAL) and trim(t.C_BUSINFLAG) = '022' and trim(t.C_STATUS) = '1'";
    for (auto _ : state) {
        state.PauseTiming();
        ClearGenerated(conn);
        state.ResumeTiming();
        conn.Execute("begin");
        conn.Execute(
            "insert into tsms_dssendsms (l_serialno, n_serial, l_smsid, c_mobile, c_content, c_mediatype, "
            "d_createdate, c_pipe, l_limmitdate, l_limmittimes, l_limmittimee, c_sendmodel) select t.N_SERIAL, "
            "t.N_SERIAL, 1, t.C_MOBILE, '尊敬的' || t.VC_ACCONAME || '，您申购的基金' || t.VC_FUNDCODE || "
            "'已受理，申请编号' || t.VC_REQUESTNO || '，金额' || t.EN_BALANCE || '元。', '0', '2012-06-28 00:00:00', "
            "'', 0, 0, 1439, 0" + pending);
        conn.Execute("insert into tsms_dscreated (l_smsid, n_serial, c_createstatus, d_createdate) select 1, "
                     "t.N_SERIAL, '1', '2012-06-28 00:00:00'" + pending);
        conn.Execute("commit");
    }
}

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 10 000 passes with nothing pending; the resident size after the first 1 000 and at the end.
void ThreadMemory(benchmark::State& state, const std::string& engine) {
    if (Unavailable(state, engine)) return;
    schema::RegisterPackages();
    testsupport::TempDir hostFolder;
    ui::SetHostFolder(hostFolder.str());
    auto database = PlatformDatabase(engine, 10);
    testsupport::TestHost host(database->ConnectionString());
    constexpr size_t kPasses = 10000;
    long warm = 0, last = 0;
    for (auto _ : state) {
        size_t passes = 0;
        engine::TVeltoCreateThread* self = nullptr;
        engine::TVeltoCreateThread::Options options;
        options.createSuspended = true;
        options.sleeper = [&](int64_t) {
            if (++passes == 1000) warm = ResidentKilobytes();
            if (passes >= kPasses) self->Terminate();
        };
        engine::TVeltoCreateThread thread(host.Context(), 0, options);
        self = &thread;
        thread.Start();
        while (thread.Running) usleep(1000);
        last = ResidentKilobytes();
        host.DrainLog();
    }
    state.counters["rss_after_1000_kb"] = double(warm);
    state.counters["rss_after_10000_kb"] = double(last);
    state.counters["growth_kb"] = double(last - warm);
}

}  // namespace

BENCHMARK_CAPTURE(GenerationPass, SQLite, std::string("SQLite"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(SetBasedComposition, SQLite, std::string("SQLite"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(GenerationPass, PostgreSQL, std::string("PostgreSQL"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(SetBasedComposition, PostgreSQL, std::string("PostgreSQL"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(ThreadMemory, SQLite, std::string("SQLite"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ThreadMemory, PostgreSQL, std::string("PostgreSQL"))->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
