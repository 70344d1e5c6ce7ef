// The generation query window's search over 100 000 records and the 100 000 messages made
// from them, beside a bare read of the same rows: the two selects of the tables, each on
// a connection of its own in a thread of its own, every row read and dropped. The sides
// alternate, first one then the other leading. The search is timed from "查询" until both
// grids hold every row. The counter "ratio" is the bare read's time over the search's
// (the median of the rounds, "ratio_min" the lowest; 0.5 means the search takes twice as
// long), "first_rows_s" the time until the upper grid shows its first rows, "stall_ms"
// the longest time the window's thread was kept from its events, and "kb_per_row" what
// the window holds per row it shows, over its size before the search, measured in a
// process of its own after a second search (the first's rows freed before).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "db/engines.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "support/engine_benchmarks.h"
#include "support/fresh_process.h"
#include "support/generation_setup.h"
#include "support/message_recorder.h"
#include "support/process_usage.h"
#include "support/side_by_side.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/data_grid.h"
#include "ui/host_folder.h"
#include "windows/ds_log_search_date_edit.h"
#include "windows/ds_log_search_window.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 3;
constexpr int kProbeMs = 2;

// A platform database whose interface table holds the records, every one generated, each
// with an identity type that the dictionary names and a machine date, so that the search
// reads all it shows.
struct SearchedDatabase {
    explicit SearchedDatabase(const dbtest::Engine& engine) : platform(engine.createDatabase()) {
        db::Connection cs(platform->ConnectionString());
        benchsupport::CreateGenerationPlatform(cs, kRecords, "2");
        if (benchsupport::CallCreateVelto(cs) != kRecords) throw std::runtime_error("the records were not all generated");
        schema::CreateLocalInterfaceTable(cs, schema::LocalTableKind::Dictionary, "TDICTIONARY");
        for (auto [value, caption] : {std::pair{"0", "身份证"}, std::pair{"1", "护照"}, std::pair{"5", "户口本"}})
            cs.Execute("insert into TDICTIONARY (L_KEYNO, C_KEYVALUE, C_CAPTION) values (1003, :value, :caption)",
                       {{"value", value}, {"caption", caption}});
        cs.Execute("update tsmssend1_DBSet set C_IDENTITYTYPE = :type, VC_IDENTITYNO = :no, VC_MACHINEDATE = :machine",
                   {{"type", "1"}, {"no", "110101198001010001"}, {"machine", "20190228093000"}});
        // As autovacuum leaves a table in service: statistics read, pages marked all-visible.
        if (engine.name == "PostgreSQL") cs.Execute("vacuum analyze");
        std::filesystem::copy_file(VELTO_INSTALLED_GRID_LAYOUT, hostFolder / "DsGridConfig.xml");
    }

    std::vector<std::string> Arguments() const { return {hostFolder.str(), platform->ConnectionString()}; }

    testsupport::TempDir hostFolder;
    std::unique_ptr<dbtest::TestDatabase> platform;
};

// Reads every row and keeps none.
class RowCounter : public db::RowReceiver {
public:
    void Columns(const std::vector<std::string>&) override {}
    void Row(const std::vector<db::Value>&) override { ++rows; }
    int64_t rows = 0;
};

double BareRead(const std::string& connectionString) {
    return benchsupport::Seconds([&] {
        std::vector<std::thread> readers;
        for (const char* sql : {"select * from tsmssend1_DBSet order by N_SERIAL", "select * from tsms_dssendsms order by l_serialno"})
            readers.emplace_back([&connectionString, sql] {
                db::Connection connection(connectionString);
                RowCounter counter;
                connection.SelectInto(counter, sql);
                if (counter.rows != kRecords) throw std::runtime_error("the bare read missed rows");
            });
        for (std::thread& reader : readers) reader.join();
    });
}

struct SearchFigures {
    double seconds = 0;
    double firstRows = 0;
    double stallMs = 0;
};

// One search of every record in a window over the host, its event loop run until both
// grids are full; a timer every few milliseconds notes the longest gap between its ticks.
SearchFigures Search(windows::TfrmDsLogSearch& window) {
    window.cbbBeginDate->Clear();
    window.cbbEndDate->Clear();
    SearchFigures figures;
    QElapsedTimer clock, sinceTick;
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(kProbeMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        figures.stallMs = std::max(figures.stallMs, double(sinceTick.nsecsElapsed()) / 1e6 - kProbeMs);
        sinceTick.restart();
        if (figures.firstRows == 0 && window.gridDsData->RecordCount() > 0) figures.firstRows = clock.nsecsElapsed() / 1e9;
        if (!window.IsSearching()) loop.quit();
    });
    clock.start();
    sinceTick.start();
    window.btnSearchClick();
    probe.start();
    loop.exec();
    figures.seconds = clock.nsecsElapsed() / 1e9;
    if (window.gridDsData->RecordCount() != kRecords || window.gridDsSendSms->RecordCount() != kRecords)
        throw std::runtime_error("the search did not list every row");
    return figures;
}

// In a process of its own: the window's resident size before a search, and after two.
benchsupport::Figures SearchMemory(const std::vector<std::string>& arguments) {
    schema::RegisterPackages();
    ui::SetHostFolder(arguments.at(0));
    testsupport::MessageRecorder boxes;
    testsupport::TestHost host(arguments.at(1));
    windows::TfrmDsLogSearch window(nullptr, host.Context());
    window.show();
    QCoreApplication::processEvents();
    const long base = benchsupport::ResidentKilobytes();
    Search(window);
    Search(window);
    QCoreApplication::processEvents();
    const double shown = double(window.gridDsData->RecordCount() + window.gridDsSendSms->RecordCount());
    return {{"kb_per_row", double(benchsupport::ResidentKilobytes() - base) / shown},
            {"peak_kb_per_row", double(benchsupport::PeakResidentKilobytes() - base) / shown}};
}

const bool memoryRegistered = benchsupport::RegisterFreshMeasurement("query-search-memory", SearchMemory);

void QuerySearch(benchmark::State& state, const dbtest::Engine& engine) {
    const SearchedDatabase database(engine);
    ui::SetHostFolder(database.hostFolder.str());
    testsupport::MessageRecorder boxes;
    testsupport::TestHost host(database.platform->ConnectionString());
    std::vector<double> ratios, searches, bares, firstRows, stalls, kbPerRow, peakKbPerRow;
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < kRounds; ++round) {
            SearchFigures search;
            double bare = 0;
            const auto searchSide = [&] {
                windows::TfrmDsLogSearch window(nullptr, host.Context());
                window.show();
                search = Search(window);
            };
            if (round % 2 == 0) {
                searchSide();
                bare = BareRead(database.platform->ConnectionString());
            } else {
                bare = BareRead(database.platform->ConnectionString());
                searchSide();
            }
            ratios.push_back(bare / search.seconds);
            searches.push_back(search.seconds);
            bares.push_back(bare);
            firstRows.push_back(search.firstRows);
            stalls.push_back(search.stallMs);
            total += search.seconds + bare;
        }
        const benchsupport::Figures memory = benchsupport::MeasureInFreshProcess("query-search-memory", database.Arguments());
        kbPerRow.push_back(memory.at("kb_per_row"));
        peakKbPerRow.push_back(memory.at("peak_kb_per_row"));
        state.SetIterationTime(total);
        if (!boxes.Boxes().empty()) state.SkipWithError(boxes.Boxes().front().text.c_str());
    }
    benchsupport::ReportRounds(state, ratios,
                               {{"search_s", searches}, {"bare_s", bares}, {"first_rows_s", firstRows},
                                {"stall_ms", stalls}, {"kb_per_row", kbPerRow}, {"peak_kb_per_row", peakKbPerRow}});
}

const bool registered = benchsupport::RegisterOnEngines("QuerySearch", QuerySearch, true);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (int status = benchsupport::RunFreshMeasurementIfAsked(argc, argv); status >= 0) return status;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
