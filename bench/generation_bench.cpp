// A generation pass over 100 000 pending interface records beside one set-based statement
// that makes the same messages (the engine's own limit), in alternate rounds on each
// engine; and the generation thread's memory over 10 000 short passes, measured in a
// process of its own. PostgreSQL runs on the server the bench command starts
// (VELTO_PG_CONN).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/connection.h"
#include "db/engines.h"
#include "engine/velto_create_thread.h"
#include "support/engine_benchmarks.h"
#include "support/fresh_process.h"
#include "support/generation_setup.h"
#include "support/process_usage.h"
#include "support/side_by_side.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/host_folder.h"

namespace {

using benchsupport::kInterfaceTable;

// Both the number of records set up and the number of messages a round must yield to be accepted.
constexpr int kRecords = 100000;
constexpr int kRounds = 3;

// Turns the name handed to the fresh process back into an engine by a linear search. The result
// refers into the list that dbtest::Engines() gives, and an unknown name throws.
const dbtest::Engine& EngineNamed(const std::string& name) {
    for (const dbtest::Engine& engine : dbtest::Engines())
        if (engine.name == name) return engine;
    throw std::runtime_error("no engine " + name);
}

// Puts the database back to everything pending before each side. A record counts as pending while
// tsms_dscreated has no row for it, so rows left by one side would leave the other nothing to do.
// The interface records themselves stay.
void ClearGenerated(db::Connection& conn) {
    for (const char* table : {"tsms_dssendsms", "tsms_dscreated", "tsms_dsserialseen"})
        conn.Execute(std::string("delete from ") + table);
}

// The same messages and status rows as the procedure makes, by two statements in one
// transaction; the amount written as the composition writes a whole number.
void SetBasedComposition(db::Connection& conn, bool onPostgres) {
    // On PostgreSQL trim_scale drops trailing zeros of the fraction, so 100.00 is written as 100;
    // on SQLite the value is joined as it stands.
    const std::string amount = onPostgres ? "trim_scale(t.EN_BALANCE)" : "t.EN_BALANCE";
    // Shared by both inserts so that they pick the same records: a positive serial, no status row
    // yet for message 1, and the two codes compared after trimming.
    const std::string pending = std::string(" from ") + kInterfaceTable +
                                " t where t.N_SERIAL > 0 and not exists (select 1 from tsms_dscreated c where "
                                "c.l_smsid = 1 and c.n_serial = t.N_SERIAL) and trim(t.C_BUSINFLAG) = '022' and "
                                "trim(t.C_STATUS) = '1'";
    db::Transaction transaction(conn);
    // The messages must go in before the status rows: once those exist, the shared condition
    // matches nothing. substr counts from 1, so a request date of 20120628 is cut into 2012, 06
    // and 28.
    conn.Execute(
        "insert into tsms_dssendsms (l_serialno, n_serial, l_smsid, c_mobile, c_content, c_mediatype, d_createdate, "
        "c_pipe, l_limmitdate, l_limmittimes, l_limmittimee, c_sendmodel) select t.N_SERIAL, t.N_SERIAL, 1, "
        "t.C_MOBILE, '尊敬的' || t.VC_ACCONAME || '，您于' || substr(t.VC_REQUESTDATE, 1, 4) || '年' || "
        "substr(t.VC_REQUESTDATE, 5, 2) || '月' || substr(t.VC_REQUESTDATE, 7, 2) || '日申购的基金' || "
        "t.VC_FUNDCODE || '已受理，申请编号' || t.VC_REQUESTNO || '，金额' || " + amount + " || '元。', '0', "
        "'2012-06-28 00:00:00', '', 0, 0, 1439, 0" + pending);
    conn.Execute("insert into tsms_dscreated (l_smsid, n_serial, c_createstatus, d_createdate) select 1, t.N_SERIAL, "
                 "'1', '2012-06-28 00:00:00'" + pending);
    // The commit falls inside the timed call, so its cost counts towards the anchor.
    transaction.Commit();
}

// The messages' number and a sum of hashes of each record's text.
std::pair<size_t, uint64_t> MessageChecksum(db::Connection& conn) {
    const db::Rows rows = conn.Select("select n_serial, c_content from tsms_dssendsms");
    // The select has no order, so the hashes are added: the sum is the same in any row order,
    // wraps harmlessly as unsigned, and equal rows do not cancel out as they would under xor.
    uint64_t sum = 0;
    for (size_t i = 0; i < rows.Count(); ++i) {
        uint64_t hash = 1469598103934665603ull;
        // The bar keeps serial and text apart: 1 with "23" and 12 with "3" give different input.
        for (unsigned char c : rows.Row(i)[0].AsString() + "|" + rows.Row(i)[1].AsString()) hash = (hash ^ c) * 1099511628211ull;
        sum += hash;
    }
    return {rows.Count(), sum};
}

void GenerationBesideSetBased(benchmark::State& state, const dbtest::Engine& engine) {
    const bool onPostgres = engine.name == "PostgreSQL";
    auto database = engine.createDatabase();
    db::Connection conn(database->ConnectionString());
    benchsupport::CreateGenerationPlatform(conn, kRecords, "2");
    std::vector<double> ratios, ours, anchor;
    for (auto _ : state) {
        double elapsed = 0;
        for (int round = 0; round < kRounds; ++round) {
            ClearGenerated(conn);
            ours.push_back(benchsupport::Seconds([&] {
                if (benchsupport::CallCreateVelto(conn) != kRecords) throw std::runtime_error("the pass missed records");
            }));
            // Taken before the tables are cleared for the anchor, and outside either timed
            // section.
            const auto made = MessageChecksum(conn);
            ClearGenerated(conn);
            anchor.push_back(benchsupport::Seconds([&] { SetBasedComposition(conn, onPostgres); }));
            // The count is tested too, since two equally incomplete results would otherwise pass
            // as a match.
            if (MessageChecksum(conn) != made || made.first != size_t(kRecords)) {
                state.SkipWithError("the two sides made different messages");
                return;
            }
            // Anchor time over our time: 1 s against 2 s gives 0.5, and higher is better for the
            // pass.
            ratios.push_back(anchor.back() / ours.back());
            elapsed += ours.back() + anchor.back();
        }
        // Reports only the two timed sections, leaving out clearing and checksums.
        state.SetIterationTime(elapsed);
    }
    benchsupport::ReportRounds(state, ratios, {{"ours_s", ours}, {"anchor_s", anchor}});
}

// In a fresh process: 10 000 passes with nothing pending on a new database of the engine;
// the resident size after the first 1 000 and after the last.
benchsupport::Figures ThreadMemory(const std::vector<std::string>& arguments) {
    const dbtest::Engine& engine = EngineNamed(arguments.at(0));
    testsupport::TempDir hostFolder;
    ui::SetHostFolder(hostFolder.str());
    auto database = engine.createDatabase();
    {
        // The inner block closes this setup connection before the host opens its own on the same
        // database.
        db::Connection conn(database->ConnectionString());
        benchsupport::CreateGenerationPlatform(conn, 10, "2");
    }
    testsupport::TestHost host(database->ConnectionString());
    constexpr size_t kPasses = 10000;
    size_t passes = 0;
    long warm = 0;
    // The sleeper needs the thread, but is built before it. Starting suspended leaves time to set
    // this pointer before the first call.
    engine::TVeltoCreateThread* self = nullptr;
    engine::TVeltoCreateThread::Options options;
    options.createSuspended = true;
    // Stands in for the wait between passes: it ignores the requested time and returns at once,
    // counting one pass per call. The equality test samples the warm size just once, at call 1
    // 000; from call 10 000 on it asks the thread to end.
    options.sleeper = [&](int64_t) {
        if (++passes == 1000) warm = benchsupport::ResidentKilobytes();
        if (passes >= kPasses) self->Terminate();
    };
    engine::TVeltoCreateThread thread(host.Context(), 0, options);
    self = &thread;
    thread.Start();
    while (thread.Running) usleep(1000);
    host.DrainLog();
    // The 10 records set up must have been generated exactly once over all the passes, or the
    // memory figures describe some other work.
    if (thread.SmsCount != 10) throw std::runtime_error("the passes did not generate as expected");
    return {{"rss_after_1000_kb", double(warm)}, {"rss_after_10000_kb", double(benchsupport::ResidentKilobytes())}};
}

// Runs during static initialisation, so the name is known before main starts; it must match the
// one MemoryOverPasses asks for.
const bool threadMemoryRegistered = benchsupport::RegisterFreshMeasurement("thread-memory", ThreadMemory);

void MemoryOverPasses(benchmark::State& state, const dbtest::Engine& engine) {
    std::vector<double> ratios, warm, last;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const benchsupport::Figures figures = benchsupport::MeasureInFreshProcess("thread-memory", {engine.name});
            warm.push_back(figures.at("rss_after_1000_kb"));
            last.push_back(figures.at("rss_after_10000_kb"));
            // Near 1 when memory stays level; growth from 20 000 to 25 000 kB gives 0.8.
            ratios.push_back(warm.back() / last.back());
        }
    }
    benchsupport::ReportRounds(state, ratios, {{"rss_after_1000_kb", warm}, {"rss_after_10000_kb", last}});
}

// The first registration passes true and sets its own iteration time; the second does neither. The
// && means the second is registered only if the first returned true.
const bool registered = benchsupport::RegisterOnEngines("GenerationBesideSetBased", GenerationBesideSetBased, true) &&
                        benchsupport::RegisterOnEngines("MemoryOverPasses", MemoryOverPasses);

}  // namespace

BENCHSUPPORT_MAIN()
