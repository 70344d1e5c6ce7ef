// The copy of 100 000 new TSMSSEND rows (an existence test and an insert per row, each
// committing by itself, every value checked against its column) beside two anchors:
//  - CopyBesidePerRowLoop: the limit of the copy's own contract, a bare loop on the
//    engine's client library of the same statements, reading the same source rows into a
//    table of the same layout and indexes: on SQLite the sqlite3 interface in autocommit
//    with the pragmas the copy sets, on PostgreSQL libpq in pipeline mode with each row's
//    test two rows ahead of its insert and the same synchronous_commit;
//  - CopyBesideInsertSelect (for information): the engine's own bulk path, one INSERT ...
//    SELECT of the same rows from a table of the same layout on the platform database.
// Every target is emptied the same way before each side; the sides alternate, first one
// then the other leading. The counter "ratio" is the copy's rate over the anchor's, the
// median of the rounds ("ratio_min" the lowest); higher is better.
// CopyPeakMemory: the peak resident memory of a process whose one copy takes over 1 000
// new rows, beside one that takes over 50 000 (each in a fresh process); "ratio" is the
// first over the second.
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/connection_string.h"
#include "db/dialect.h"
#include "db/engines.h"
#include "engine/ds_column_probe.h"
#include "engine/ds_table_copy.h"
#include "schema/direct_sales_database.h"
#include "schema/direct_sales_demo_data.h"
#include "schema/local_interface_tables.h"
#include "schema/platform_schema.h"
#include "support/engine_benchmarks.h"
#include "support/fresh_process.h"
#include "support/process_usage.h"
#include "support/side_by_side.h"
#include "support/test_host.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;
constexpr const char* kCopied = "tsmssend1_DBSet";    // the copy's target
constexpr const char* kSource = "tsmssend_bulk_source";
constexpr const char* kBulk = "tsmssend_bulk_target";
constexpr const char* kLoop = "tsmssend_loop_target";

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
        cs().Execute(cs().dialect().CreateTable(schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, kSource).table));
        for (const char* table : {kBulk, kLoop}) {
            cs().Execute(cs().dialect().CreateTable(schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, table).table));
            cs().Execute("create unique index " + std::string(table) + "_send on " + table + " (C_SYSNAME, N_SERIAL)");
            cs().Execute("create index " + std::string(table) + "_serial on " + table + " (N_SERIAL)");
        }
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

// The local table's columns, as the copy inserts them.
std::vector<std::string> SendColumnNames() {
    std::vector<std::string> names;
    for (const auto& column : schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, kLoop).table.columns)
        names.push_back(column.name);
    return names;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

std::string LoopInsertSql(const std::vector<std::string>& columns, bool numbered) {
    std::vector<std::string> marks;
    for (size_t i = 0; i < columns.size(); ++i) marks.push_back(numbered ? "$" + std::to_string(i + 1) : "?");
    return "insert into " + std::string(kLoop) + " (" + Joined(columns, ", ") + ") values (" + Joined(marks, ", ") + ")";
}

std::string LoopSourceSql(const std::vector<std::string>& columns) {
    return "select " + Joined(columns, ", ") + " from tsmssend order by N_SERIAL";
}

std::string SqliteFile(const std::string& connectionString) { return db::ConnectionString(connectionString).Get("Data Source"); }

void SqliteCheck(sqlite3* handle, int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(handle));
}

// The bare sqlite3 loop: each source row's existence test and insert in autocommit.
void SqlitePerRowLoop(const std::string& platformFile, const std::string& dsFile) {
    sqlite3* cs = nullptr;
    sqlite3* ds = nullptr;
    SqliteCheck(cs, sqlite3_open(platformFile.c_str(), &cs));
    SqliteCheck(ds, sqlite3_open(dsFile.c_str(), &ds));
    for (const char* pragma : {"pragma journal_mode = wal", "pragma synchronous = normal", "pragma wal_autocheckpoint = 10000"})
        SqliteCheck(cs, sqlite3_exec(cs, pragma, nullptr, nullptr, nullptr));
    const std::vector<std::string> columns = SendColumnNames();
    sqlite3_stmt* source = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* insert = nullptr;
    SqliteCheck(ds, sqlite3_prepare_v2(ds, LoopSourceSql(columns).c_str(), -1, &source, nullptr));
    SqliteCheck(cs, sqlite3_prepare_v2(cs, ("select 1 from " + std::string(kLoop) + " where N_SERIAL = ?").c_str(), -1,
                                       &exists, nullptr));
    SqliteCheck(cs, sqlite3_prepare_v2(cs, LoopInsertSql(columns, false).c_str(), -1, &insert, nullptr));
    while (sqlite3_step(source) == SQLITE_ROW) {
        sqlite3_bind_value(exists, 1, sqlite3_column_value(source, 0));
        const bool present = sqlite3_step(exists) == SQLITE_ROW;
        sqlite3_reset(exists);
        if (present) continue;
        for (int i = 0; i < int(columns.size()); ++i) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(source, i));
        SqliteCheck(cs, sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(source);
    sqlite3_finalize(exists);
    sqlite3_finalize(insert);
    sqlite3_close(ds);
    sqlite3_close(cs);
}

// A libpq connection from the test server's connection string.
PGconn* PostgresConnect(const std::string& connectionString) {
    const db::ConnectionString parsed(connectionString);
    const std::string source = parsed.Get("Data Source");
    const size_t slash = source.rfind('/');
    const std::string hostPort = source.substr(0, slash);
    const size_t colon = hostPort.rfind(':');
    const std::string host = colon == std::string::npos ? hostPort : hostPort.substr(0, colon);
    const std::string port = colon == std::string::npos ? "5432" : hostPort.substr(colon + 1);
    const std::string database = source.substr(slash + 1), user = parsed.Get("User ID"), password = parsed.Get("Password");
    const char* keywords[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), database.c_str(), user.c_str(), password.c_str(), "UTF8", nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    if (PQstatus(connection) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(connection));
    return connection;
}

void PostgresCommand(PGconn* connection, const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    if (!ok) throw std::runtime_error(PQerrorMessage(connection));
}

// The reply of the oldest statement in the pipeline, read past its sync: whether it had a row.
bool PostgresReply(PGconn* connection) {
    PGresult* result = PQgetResult(connection);
    if (!result) throw std::runtime_error(PQerrorMessage(connection));
    const ExecStatusType status = PQresultStatus(result);
    const bool row = status == PGRES_TUPLES_OK && PQntuples(result) > 0;
    PQclear(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(connection));
    while (PGresult* more = PQgetResult(connection)) PQclear(more);
    PGresult* sync = PQgetResult(connection);
    if (!sync || PQresultStatus(sync) != PGRES_PIPELINE_SYNC) throw std::runtime_error("no sync after a reply");
    PQclear(sync);
    return row;
}

// The bare libpq loop: the source read row by row, each row's existence test sent two rows
// ahead of its insert, every statement with a sync of its own so that each commits alone.
void PostgresPerRowLoop(const std::string& platform, const std::string& directSales) {
    PGconn* cs = PostgresConnect(platform);
    PGconn* ds = PostgresConnect(directSales);
    PostgresCommand(cs, "set synchronous_commit = off");
    const std::vector<std::string> columns = SendColumnNames();
    PostgresCommand(cs, "prepare loop_exists as select 1 from " + std::string(kLoop) + " where N_SERIAL = $1");
    PostgresCommand(cs, "prepare loop_insert as " + LoopInsertSql(columns, true));
    if (!PQsendQuery(ds, LoopSourceSql(columns).c_str()) || !PQsetSingleRowMode(ds))
        throw std::runtime_error(PQerrorMessage(ds));
    PQenterPipelineMode(cs);
    struct Row {
        std::vector<std::string> values;
        std::vector<bool> nulls;
    };
    std::deque<Row> rows;   // read from the source and not yet settled
    bool sourceDone = false;
    const auto readSourceRow = [&] {
        if (sourceDone) return false;
        PGresult* result = PQgetResult(ds);
        if (!result || PQresultStatus(result) != PGRES_SINGLE_TUPLE) {
            if (result) PQclear(result);
            while (PGresult* rest = PQgetResult(ds)) PQclear(rest);
            sourceDone = true;
            return false;
        }
        Row row;
        for (int i = 0; i < PQnfields(result); ++i) {
            row.values.emplace_back(PQgetvalue(result, 0, i), size_t(PQgetlength(result, 0, i)));
            row.nulls.push_back(PQgetisnull(result, 0, i));
        }
        PQclear(result);
        rows.push_back(std::move(row));
        return true;
    };
    const auto send = [&](const char* statement, const Row& row, size_t count) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (size_t i = 0; i < count; ++i) {
            values.push_back(row.nulls[i] ? nullptr : row.values[i].c_str());
            lengths.push_back(int(row.values[i].size()));
        }
        if (!PQsendQueryPrepared(cs, statement, int(count), values.data(), lengths.data(), nullptr, 0) ||
            !PQpipelineSync(cs))
            throw std::runtime_error(PQerrorMessage(cs));
    };
    enum class Sent { Test, Insert };
    std::deque<std::pair<Sent, size_t>> sent;   // row numbers from the first row read
    size_t first = 0, tested = 0;
    const auto sendTest = [&] {
        while (tested - first >= rows.size() && readSourceRow()) {
        }
        if (tested - first >= rows.size()) return;
        send("loop_exists", rows[tested - first], 1);
        sent.emplace_back(Sent::Test, tested++);
    };
    sendTest();
    sendTest();
    while (!sent.empty()) {
        const auto [kind, row] = sent.front();
        sent.pop_front();
        const bool present = PostgresReply(cs);
        if (kind == Sent::Insert) {
            while (first <= row && !rows.empty()) {
                rows.pop_front();
                ++first;
            }
            continue;
        }
        if (!present) {
            send("loop_insert", rows[row - first], columns.size());
            sent.emplace_back(Sent::Insert, row);
        }
        sendTest();
    }
    PQexitPipelineMode(cs);
    PQfinish(ds);
    PQfinish(cs);
}

// Our copy and an anchor, in alternate rounds.
void SideBySide(benchmark::State& state, Databases& dbs, const char* anchorTable, const std::function<void()>& anchor,
                const char* anchorRates) {
    std::vector<double> copyRates, anchorRateValues, ratios;
    const auto copySide = [&] {
        dbs.Empty(kCopied);
        const double seconds = Seconds([&] {
            if (!engine::ImportDsTable(dbs.host.Context(), dbs.ds, "TSMSSEND", dbs.cs(), kCopied, false, true))
                state.SkipWithError("the copy failed");
        });
        if (dbs.Count(kCopied) != kRows) state.SkipWithError("the copy left rows out");
        return seconds;
    };
    const auto anchorSide = [&] {
        dbs.Empty(anchorTable);
        const double seconds = Seconds(anchor);
        if (dbs.Count(anchorTable) != kRows) state.SkipWithError("the anchor left rows out");
        return seconds;
    };
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < kRounds; ++round) {
            double copy = 0, other = 0;
            if (round % 2 == 0) {
                copy = copySide();
                other = anchorSide();
            } else {
                other = anchorSide();
                copy = copySide();
            }
            copyRates.push_back(kRows / copy);
            anchorRateValues.push_back(kRows / other);
            ratios.push_back(other / copy);
            total += copy + other;
        }
        state.SetIterationTime(total);
    }
    benchsupport::ReportRounds(state, ratios, {{"copy_rows_per_s", copyRates}, {anchorRates, anchorRateValues}});
}

void CopyBesidePerRowLoop(benchmark::State& state, const dbtest::Engine& engine) {
    Databases dbs(engine);
    const std::string platform = dbs.platformDb->ConnectionString(), directSales = dbs.dsDb->ConnectionString();
    const bool onServer = engine.name == "PostgreSQL";
    SideBySide(
        state, dbs, kLoop,
        [&] {
            if (onServer)
                PostgresPerRowLoop(platform, directSales);
            else
                SqlitePerRowLoop(SqliteFile(platform), SqliteFile(directSales));
        },
        "loop_rows_per_s");
}

void CopyBesideInsertSelect(benchmark::State& state, const dbtest::Engine& engine) {
    Databases dbs(engine);
    SideBySide(
        state, dbs, kBulk, [&] { dbs.cs().Execute("insert into " + std::string(kBulk) + " select * from " + kSource); },
        "bulk_rows_per_s");
}

// A platform database with an empty local table and a direct-sales database of `rows` rows.
struct CopyIntake {
    CopyIntake(const dbtest::Engine& engine, int rows) : platformDb(engine.createDatabase()), dsDb(engine.createDatabase()) {
        db::Connection cs(platformDb->ConnectionString());
        schema::CreatePlatformDatabase(cs, false);
        schema::CreateLocalInterfaceTable(cs, schema::LocalTableKind::SmsSend, kCopied);
        db::Connection ds(dsDb->ConnectionString());
        schema::CreateDirectSalesDatabase(ds);
        schema::InsertDirectSalesDemoData(ds, rows);
    }

    // The copy's peak memory in a fresh process, the local table emptied first.
    double PeakKilobytes() {
        db::Connection cs(platformDb->ConnectionString());
        cs.Execute(cs.dialect().TruncateTable(kCopied));
        return benchsupport::MeasureInFreshProcess("copy-intake", {platformDb->ConnectionString(), dsDb->ConnectionString()})
            .at("peak_kb");
    }

    std::unique_ptr<dbtest::TestDatabase> platformDb;
    std::unique_ptr<dbtest::TestDatabase> dsDb;
};

benchsupport::Figures CopyIntakeInFreshProcess(const std::vector<std::string>& arguments) {
    schema::RegisterPackages();
    testsupport::TestHost host(arguments.at(0));
    db::Connection ds(arguments.at(1));
    engine::CheckDsSendColumns(host.Context(), ds);
    if (!engine::ImportDsTable(host.Context(), ds, "TSMSSEND", host.Connection(), kCopied, false, true))
        throw std::runtime_error("the copy failed");
    return {{"peak_kb", double(benchsupport::PeakResidentKilobytes())}};
}

const bool intakeRegistered = benchsupport::RegisterFreshMeasurement("copy-intake", CopyIntakeInFreshProcess);

void CopyPeakMemory(benchmark::State& state, const dbtest::Engine& engine) {
    CopyIntake few(engine, 1000), many(engine, 50000);
    std::vector<double> ratios, peakFew, peakMany;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            peakFew.push_back(few.PeakKilobytes());
            peakMany.push_back(many.PeakKilobytes());
            ratios.push_back(peakFew.back() / peakMany.back());
        }
    }
    benchsupport::ReportRounds(state, ratios, {{"peak_kb_at_1000", peakFew}, {"peak_kb_at_50000", peakMany}});
}

const bool registered = benchsupport::RegisterOnEngines("CopyBesidePerRowLoop", CopyBesidePerRowLoop, true) &&
                        benchsupport::RegisterOnEngines("CopyBesideInsertSelect", CopyBesideInsertSelect, true) &&
                        benchsupport::RegisterOnEngines("CopyPeakMemory", CopyPeakMemory);

}  // namespace

BENCHSUPPORT_MAIN()
