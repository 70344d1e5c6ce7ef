#include "engine/ds_table_copy.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <optional>
#include <functional>
#include <map>
#include <utility>
#include <exception>
#include <vector>

#include "db/ascii_case.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/error_of.h"
#include "db/insert_sql.h"
#include "db/pipeline.h"
#include "db/query.h"
#include "db/serial_digest.h"
#include "engine/ds_column_probe.h"
#include "schema/local_interface_tables.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "shared/log/service_log.h"
#include "shared/parameters/db_mgr.h"
#include "shared/text/text_trim.h"

namespace engine {

namespace {

// A row that keeps failing on a lost connection is given up after this many tries.
constexpr int kMaxAttempts = 3;

enum class ValueKind { Integer, Text, TwoDecimals, FourDecimals };

struct CopyColumn {
    const char* name;
    ValueKind kind;
};

std::vector<CopyColumn> TextColumns(std::initializer_list<const char*> names) {
    std::vector<CopyColumn> columns;
    for (const char* name : names) columns.push_back({name, ValueKind::Text});
    return columns;
}

std::vector<CopyColumn> Concat(std::initializer_list<std::vector<CopyColumn>> parts) {
    std::vector<CopyColumn> columns;
    for (const auto& part : parts) columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

const std::vector<CopyColumn>& BusinFlagColumns() {
    static const std::vector<CopyColumn> columns = TextColumns(
        {"C_FLAG", "C_REQCODE", "C_CFMCODE", "C_INTERFACEREQCODE", "C_INTERFACECFMCODE", "VC_REQNAME", "VC_CFMNAME"});
    return columns;
}

const std::vector<CopyColumn>& DictionaryColumns() {
    static const std::vector<CopyColumn> columns = Concat(
        {{{"L_KEYNO", ValueKind::Integer}}, TextColumns({"C_KEYVALUE", "C_CAPTION", "C_MODIFY", "C_MEMO"})});
    return columns;
}

// The 69 columns in the order of the insert; the first 54 are selected by name, the rest
// come through the probe's fragments.
const std::vector<CopyColumn>& SendColumns() {
    using K = ValueKind;
    static const std::vector<CopyColumn> columns = Concat({
        {{"N_SERIAL", K::Integer}},
        TextColumns({"C_MOBILE", "C_CONTENT", "C_STATUS", "C_SYSNAME", "C_TRUST", "VC_FUNDACCO", "VC_TRADEACCO",
                     "VC_REQUESTNO", "C_BUSINFLAG", "C_CAPITALMODE", "VC_FUNDCODE", "C_SHARETYPE"}),
        {{"EN_BALANCE", K::TwoDecimals}, {"EN_SHARE", K::TwoDecimals}, {"EN_DISCOUNT", K::FourDecimals}},
        TextColumns({"VC_NEWPWD",        "VC_REQUESTDATE", "VC_REQUESTTIME",   "VC_NETNO",      "VC_CENTERNO",
                     "VC_MACHINEDATE",   "VC_ERRORCODE",   "VC_ERRORMSG",      "C_STATE",       "C_EXCEEDFLAG",
                     "VC_OTHERFUNDCODE", "C_OTHERSHARETYPE", "C_DIVIDENDMETHOD", "VC_BEGINDATE", "VC_FIXDAY",
                     "VC_CYCLE",         "C_FUNCTIONNO",   "VC_MOBILENO",      "VC_EMAIL",      "VC_BANKNAME",
                     "VC_BANKACCO",      "VC_NAMEINBANK",  "VC_CONFIRMNO",     "C_CONFIRMFLAG", "VC_ERRORCAUSE",
                     "VC_ACCONAME",      "VC_PHONE",       "C_CUSTTYPE",       "VC_ORIGINNO",   "C_ORIGINFLAG",
                     "C_CYCLEUNIT",      "VC_ENDDATE"}),
        {{"EN_SCALBALANCE1", K::TwoDecimals}, {"EN_SCALBALANCE2", K::TwoDecimals}, {"EN_SCALBALANCE3", K::TwoDecimals}},
        TextColumns({"C_SEX", "VC_SYSDATE", "VC_TIPIDVALIDATE", "VC_DICBANKNAME", "c_bankno", "vc_paymentbankacco",
                     "vc_dicpaymentbankname", "en_nav", "vc_confirmdate", "vc_reservationcode", "c_identitytype",
                     "vc_identityno"}),
        {{"F_REPAYCAPITAL", K::TwoDecimals}, {"F_PAYREALBALANCE", K::TwoDecimals}},
        TextColumns({"C_SYSTARTDATE", "C_SYENDDATE"}),
        {{"F_INTEREST", K::TwoDecimals}, {"vc_hopedate", K::Text}},
    });
    return columns;
}
constexpr size_t kSendColumnsByName = 54;

double Rounded(double value, double scale) { return std::round(value * scale) / scale; }

db::Value LocalValue(const db::Value& field, ValueKind kind) {
    switch (kind) {
    case ValueKind::Integer:
        return field.AsInteger();
    case ValueKind::TwoDecimals:
        return Rounded(field.AsFloat(), 100);
    case ValueKind::FourDecimals:
        return Rounded(field.AsFloat(), 10000);
    case ValueKind::Text:
        break;
    }
    return field.AsString();
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
    return text;
}

std::string InsertSql(const std::string& table, const std::vector<CopyColumn>& columns) {
    std::vector<std::string> names;
    for (const CopyColumn& column : columns) names.emplace_back(column.name);
    return db::InsertValuesSql(table, names,
                               {.afterInto = "  ", .beforeColumns = "\r", .beforeValues = "\r", .afterValues = " \r"});
}

// Serials and rows are read in pages of this many, one after the other, so that a pass
// holds a bounded part of the source whatever it has to take over.
constexpr int kPageRows = 1000;

// The source statement of the rows whose serial lies above :after and at most :upto.
std::string SendSourceSql() {
    std::string byName;
    for (size_t i = 0; i < kSendColumnsByName; ++i) byName += (i ? ", " : "") + std::string(SendColumns()[i].name);
    const DsSendFragments& f = DsSendColumnFragments();
    return Lines({"select ", byName, f.DicBankName, f.BankNo, f.PaymentBankAcco, f.DicPaymentBankName,
                              f.Nav, f.ConfirmDate, f.ReservationCode, f.IdentityType, f.IdentityNo, f.RepayCapital,
                              f.HopeDate, "from tsmssend ", "where N_SERIAL > :after and N_SERIAL <= :upto",
                              "order by N_SERIAL"});
}

std::string SourceSerialsSql() {
    return "select N_SERIAL from tsmssend where N_SERIAL > :after order by N_SERIAL limit " +
           std::to_string(kPageRows);
}

// The digest of the serials above :after: where the local table's equals the source's, it
// holds every serial the source offers, since it holds only rows copied from there, also
// when rows the source no longer has stand for as many late ones.
std::string SerialDigestSql(const std::string& table) {
    return "select " + db::SerialDigestColumns("N_SERIAL", ":after") + " from " + table + " where N_SERIAL > :after";
}

// DsDataMaxSerialNo as a 64-bit integer, as N_SERIAL is; any other text raises.
int64_t LastSerialTaken(db::Connection& csConn) {
    std::string stored;
    TDBMgr::GetSmsParameter(csConn, "DsDataMaxSerialNo", "0", stored);
    return db::Value(velto::TrimBlanksAndControls(stored)).AsInteger();
}

// The runs of serials, first to last, that the source offers and the local table lacks.
// Both lists come ordered.
std::vector<std::pair<int64_t, int64_t>> MissingRuns(const db::Rows& source, const db::Rows& local) {
    std::vector<std::pair<int64_t, int64_t>> runs;
    size_t held = 0;
    bool inRun = false;
    for (size_t i = 0; i < source.Count(); ++i) {
        const int64_t serial = source.Row(i)[0].AsInteger();
        while (held < local.Count() && local.Row(held)[0].AsInteger() < serial) ++held;
        const bool missing = held == local.Count() || local.Row(held)[0].AsInteger() != serial;
        if (missing && inRun)
            runs.back().second = serial;
        else if (missing)
            runs.emplace_back(serial, serial);
        inRun = missing;
    }
    return runs;
}

// The rows a thread found refused for their values: each refusal is logged in full once in
// the thread's life, then counted in one line a pass while the row is offered again.
class RefusedRows {
public:
    // True the first time the local table refuses the serial for this reason in this thread.
    bool FirstTime(const std::string& table, int64_t serial, const std::string& reason) {
        const size_t reasonHash = std::hash<std::string>()(reason);
        auto [found, added] = refused_[table].try_emplace(serial, reasonHash);
        if (added || found->second != reasonHash) {
            found->second = reasonHash;
            return true;
        }
        ++again_;
        return false;
    }
    // A new pass of the table: the serials at or below the settled one are offered no more.
    void StartPass(const std::string& table, int64_t settled) {
        std::map<int64_t, size_t>& serials = refused_[table];
        serials.erase(serials.begin(), serials.upper_bound(settled));
        again_ = 0;
    }
    size_t RefusedAgain() const { return again_; }

private:
    std::map<std::string, std::map<int64_t, size_t>> refused_;   // by table: the reason's hash by serial
    size_t again_ = 0;
};

thread_local RefusedRows refusedRows;

// While it lives, commits on the connection stop waiting for the disk: rows of TSMSSEND that
// a power failure takes back are offered again by the next pass. Best effort: a setting the
// session refuses leaves the commits durable.
class RelaxedCommits {
public:
    explicit RelaxedCommits(db::Connection& connection) : connection_(connection) {
        Run([](const db::Dialect& dialect) { return dialect.RelaxedCommits(); });
    }
    ~RelaxedCommits() {
        if (connection_.Connected()) Run([](const db::Dialect& dialect) { return dialect.DurableCommits(); });
    }

private:
    template <typename Statements>
    void Run(Statements statements) {
        try {
            for (const std::string& statement : statements(connection_.dialect())) connection_.Execute(statement);
        } catch (const std::exception&) {
        }
    }

    db::Connection& connection_;
};

// One call of the copy: its connections, switches and the three queries it holds to the end.
class TableCopy {
public:
    TableCopy(THostContext* host, db::Connection& dsConn, db::Connection& csConn, const std::string& localTable,
              bool reportErrors, const std::function<bool()>& stopRequested)
        : log_(host ? host->ServiceLog : nullptr), dsConn_(dsConn), csConn_(csConn), localTable_(localTable),
          reportErrors_(reportErrors), stopRequested_(stopRequested), kf_(&csConn), exists_(&csConn) {}

    // TBUSINFLAG and TDICTIONARY: the source read first, then the copy emptied and filled in
    // one transaction, so that a failure leaves the old rows whole. A row the local table
    // refuses ends its pass, as any error ends a transaction: it is logged and the next
    // pass leaves it out. After a lost connection the whole pass runs again; a row that
    // keeps losing it is given up like a refused one.
    bool Refill(const std::string& sourceSql, const std::vector<CopyColumn>& columns, const std::string& readErrorHead,
                bool showReadError, const std::string& insertErrorHead, RefillReport& report) {
        if (!ReadSource(sourceSql, [&](const std::string& message) {
                if (TDBErrorType::IsConnectionLost(message)) ReconnectDatabase(2);
                report.Failure = readErrorHead + message;
                const std::string line = report.Failure + "，sql是：" + sourceSql;
                if (showReadError) servicelog::LogInfo(log_, line);
                servicelog::LogToFile(log_, line);
            }))
            return false;
        const std::vector<int> fields = FieldIndexes(columns);
        PrepareInsert(columns);
        const db::Rows& rows = ds_.AllRows();
        std::vector<bool> refused(rows.Count(), false);
        size_t failedAt = rows.Count() + 1;   // where the last pass failed: a row, or Count() outside the rows
        int attempt = 1;
        for (;;) {
            std::string truncate;
            size_t row = rows.Count();   // the row being inserted; none during the truncation and the commit
            bool truncated = false;
            try {
                db::Transaction transaction(csConn_);
                truncate = csConn_.dialect().TruncateTable(localTable_);
                csConn_.Execute(truncate);
                truncated = true;
                for (row = 0; row < rows.Count(); ++row) {
                    if (refused[row]) continue;
                    BindInsert(columns, fields, rows.Row(row));
                    kf_.ExecSQL();
                }
                row = rows.Count();
                transaction.Commit();
                report.RefusedRows = std::count(refused.begin(), refused.end(), true);
                report.Failure.clear();
                return true;
            } catch (const std::exception& e) {
                const bool inserting = row < rows.Count();
                report.Failure = inserting    ? insertErrorHead + e.what()
                                 : truncated ? "写入表" + localTable_ + "数据时出错，原因是" + e.what()
                                             : "删除表" + localTable_ + "数据时出错，原因是" + e.what();
                if (row != failedAt) attempt = 1;
                failedAt = row;
                if (TryAgain(report.Failure + "，sql是：" + (inserting ? kf_.SQL() : truncated ? "commit" : truncate), e,
                             attempt)) {
                    ++attempt;
                    continue;
                }
                if (ended_ || !inserting) return false;
                refused[row] = true;
            }
        }
    }

    // TSMSSEND: the rows above DsDataMaxSerialNo that the local table does not hold yet.
    // Unless both sides' serial digests agree, the source's serials are set beside the
    // local table's page by page, and only the rows of the serials it lacks are read and
    // offered, each with its existence test and its insert. A lost direct-sales connection
    // after the first read reads again above the last page taken.
    bool AddNewSendRows() {
        if (!DsSendColumnsKnown()) return false;
        const int64_t settled = LastSerialTaken(csConn_);
        refusedRows.StartPass(RefusalsKey(), settled);
        const std::vector<CopyColumn>& columns = SendColumns();
        exists_.SetSQL("select 1 from " + localTable_ + " where N_SERIAL = :N_SERIAL");
        PrepareInsert(columns);
        std::optional<RelaxedCommits> relaxed;   // only once rows may be written
        db::Query offered;   // a page of the source's serials
        db::Query held(&csConn_);   // the local table's serials beside them
        const bool copied = [&] {
            // Nothing new: the pass costs two aggregates over the serial indexes.
            if (!ReadSendSource(offered, SerialDigestSql("tsmssend"), settled, std::nullopt, true)) return false;
            held.SetSQL(SerialDigestSql(localTable_));
            held.SetParam("after", settled);
            held.Open();
            if (db::SerialDigest::Of(offered.AllRows().Row(0)) == db::SerialDigest::Of(held.AllRows().Row(0)))
                return true;
            relaxed.emplace(csConn_);
            held.SetSQL("select N_SERIAL from " + localTable_ +
                        " where N_SERIAL > :after and N_SERIAL <= :upto order by N_SERIAL");
            for (int64_t after = settled;;) {
                if (!ReadSendSource(offered, SourceSerialsSql(), after, std::nullopt, false)) return false;
                const db::Rows& serials = offered.AllRows();
                if (serials.Count() == 0) return true;
                const int64_t upto = serials.Row(serials.Count() - 1)[0].AsInteger();
                held.SetParam("after", after);
                held.SetParam("upto", upto);
                held.Open();
                for (const auto& [first, last] : MissingRuns(serials, held.AllRows())) {
                    if (!ReadSendSource(ds_, SendSourceSql(), first - 1, last, false) || !CopySendRows(ds_.AllRows()))
                        return false;
                }
                if (serials.Count() < size_t(kPageRows)) return true;
                after = upto;
            }
        }();
        if (refusedRows.RefusedAgain() > 0)
            servicelog::LogToFile(log_, "插入" + localTable_ + "数据时仍有" + std::to_string(refusedRows.RefusedAgain()) +
                                            "行因数据被拒绝，每行的原因已在首次被拒绝时记录");
        return copied;
    }

private:
    // Opens a statement of the TSMSSEND source on DsConn for the rows above `after` (and
    // at most `upto`), with the lines of a failure. The first read of a pass ends the pass
    // on any failure; a later one that lost the connection reads again once it is brought
    // back, a bounded number of times.
    bool ReadSendSource(db::Query& query, const std::string& sql, int64_t after, std::optional<int64_t> upto,
                        bool first) {
        query.SetConnection(&dsConn_);
        for (int attempt = 1;; ++attempt) {
            try {
                query.SetSQL(sql);
                query.SetParam("after", after);
                if (upto) query.SetParam("upto", *upto);
                query.Open();
                if (fields_.empty() && upto) fields_ = FieldIndexes(SendColumns());
                return true;
            } catch (const db::DbError& e) {
                const std::string message = e.what();
                if (!TDBErrorType::IsConnectionLost(message)) {
                    if (reportErrors_) {
                        servicelog::LogAlert(log_, "直销短信处理线程从直销库获取tsmssend数据时出错: " + message);
                        servicelog::LogToFile(log_, sql);
                    }
                    return false;
                }
                if (reportErrors_) servicelog::LogAlert(log_, "直销短信处理线程同直销数据库连接断开：" + message);
                if (!ReconnectDatabase(2) || first || attempt >= kMaxAttempts ||
                    (stopRequested_ && stopRequested_()))
                    return false;
            }
        }
    }

    // How far a row of the copy has come. Its existence test goes out two rows ahead of its
    // insert, so that the server has the next statement at hand while the last replies are
    // read.
    enum class RowStep { TestSent, TestAnswered, InsertSent, Settled };
    enum class Kind : uint64_t { Test = 0, Insert = 1 };
    static uint64_t Mark(size_t row, Kind kind) { return uint64_t(row) * 2 + uint64_t(kind); }
    static size_t RowOf(uint64_t mark) { return size_t(mark / 2); }
    static Kind KindOf(uint64_t mark) { return Kind(mark % 2); }

    // What follows a failed insert.
    enum class AfterFailure { GoOn, Restart, End };

    // One page of source rows, in ascending N_SERIAL. False when a row was given up after
    // lost connections or the copy must stop: no later row is taken, so that the next pass
    // starts at that row.
    //
    // A test that ran before the insert of the row just before it could miss that row only
    // when both carry the same serial, which the source's "order by N_SERIAL" puts side by
    // side: then that insert's reply decides. After a lost connection every reply due is
    // dropped and the copy starts again at the row whose insert was lost, its test finding
    // the row if the insert reached the table.
    bool CopySendRows(const db::Rows& rows) {
        const size_t serialField = size_t(fields_[0]);
        const auto serial = [&](size_t row) { return rows.Row(row)[serialField].AsInteger(); };
        std::vector<RowStep> steps(rows.Count(), RowStep::TestSent);
        std::vector<int> attempts(rows.Count(), 1);
        db::Pipeline pipeline(csConn_);
        size_t nextTest = 0;
        const auto sendTest = [&] {
            if (nextTest >= rows.Count()) return;
            exists_.SetParam("N_SERIAL", serial(nextTest));
            steps[nextTest] = RowStep::TestSent;
            pipeline.Open(exists_, Mark(nextTest++, Kind::Test));
        };
        const auto startAt = [&](size_t row) {
            pipeline.Discard();
            nextTest = row;
            sendTest();
            sendTest();
        };
        // Reads the reply to the insert at the front; GoOn once the row is settled.
        const auto insertReplied = [&](bool& stored) {
            const size_t row = RowOf(pipeline.FrontMark());
            const std::exception_ptr error = pipeline.Receive();
            stored = !error;
            const AfterFailure after = error ? AfterFailedInsert(error, serial(row), attempts[row], pipeline)
                                             : AfterFailure::GoOn;
            if (after == AfterFailure::GoOn) steps[row] = RowStep::Settled;
            if (after == AfterFailure::Restart) {
                ++attempts[row];
                startAt(row);
            }
            return after;
        };

        startAt(0);
        while (pipeline.Pending()) {
            const uint64_t mark = pipeline.FrontMark();
            if (KindOf(mark) == Kind::Insert) {
                bool stored = false;
                if (insertReplied(stored) == AfterFailure::End) return false;
                continue;
            }
            const size_t row = RowOf(mark);
            const std::exception_ptr error = pipeline.Receive();
            steps[row] = RowStep::TestAnswered;
            bool present = !error && !exists_.Eof();
            // The insert of the row before went out after this test: when it settles the
            // row, or the test failed, its reply comes first.
            const bool sameSerial = row > 0 && serial(row) == serial(row - 1);
            if (row > 0 && steps[row - 1] == RowStep::InsertSent && (error || (!present && sameSerial))) {
                bool stored = false;
                const AfterFailure after = insertReplied(stored);
                if (after == AfterFailure::End) return false;
                if (after == AfterFailure::Restart) continue;
                present = present || (sameSerial && stored);
            }
            if (error) {
                pipeline.Discard();
                std::rethrow_exception(error);
            }
            if (present) {
                steps[row] = RowStep::Settled;
            } else if (const std::exception_ptr refused = db::ErrorOf([&] { BindInsert(SendColumns(), fields_, rows.Row(row)); })) {
                if (AfterFailedInsert(refused, serial(row), 1, pipeline) != AfterFailure::GoOn) return false;
                steps[row] = RowStep::Settled;
            } else {
                pipeline.Execute(kf_, Mark(row, Kind::Insert));
                steps[row] = RowStep::InsertSent;
            }
            sendTest();
        }
        return true;
    }

    // Logs a failed insert and, on a lost connection, reconnects CsConn: Restart when the
    // row is to be tried again, End when it is given up or the copy must stop, GoOn when
    // the row is refused for its values and skipped.
    AfterFailure AfterFailedInsert(const std::exception_ptr& error, int64_t serial, int attempt,
                                   db::Pipeline& pipeline) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            const bool lost = TDBErrorType::IsConnectionLost(e.what());
            const std::string line = "插入" + localTable_ + "数据时出错，原因是" + e.what() + "，sql是：" + kf_.SQL() +
                                     "，N_SERIAL是" + std::to_string(serial);
            if (!lost) {
                if (refusedRows.FirstTime(RefusalsKey(), serial, e.what())) servicelog::LogToFile(log_, line);
                return AfterFailure::GoOn;
            }
            pipeline.Discard();   // the reconnection needs the connection to itself
            if (TryAgain(line, e, attempt)) return AfterFailure::Restart;
            if (!ended_)
                servicelog::LogToFile(log_, "插入" + localTable_ + "数据时连接" + std::to_string(attempt) +
                                                "次断开，放弃N_SERIAL为" + std::to_string(serial) +
                                                "的行，本次复制到此结束，下次从该行开始");
            return AfterFailure::End;
        }
    }

    // Opens the source statement on DsConn and keeps its rows detached from it.
    template <typename OnError>
    bool ReadSource(const std::string& sql, OnError onError) {
        ds_.SetConnection(&dsConn_);
        try {
            ds_.SetSQL(sql);
            ds_.Open();
            ds_.Detach();
            return true;
        } catch (const std::exception& e) {
            ds_.Detach();
            onError(e.what());
            return false;
        }
    }

    // Where each column stands in the source rows; a missing one raises like a missing field.
    std::vector<int> FieldIndexes(const std::vector<CopyColumn>& columns) const {
        std::vector<int> fields;
        for (const CopyColumn& column : columns) {
            const int index = ds_.AllRows().ColumnIndex(column.name);
            if (index < 0) throw db::DbError(std::string("Field '") + column.name + "' not found");
            fields.push_back(index);
        }
        return fields;
    }

    // The insert of the columns, its values bound by the positions found once.
    void PrepareInsert(const std::vector<CopyColumn>& columns) {
        kf_.SetSQL(InsertSql(localTable_, columns));
        insertPositions_.clear();
        for (const CopyColumn& column : columns) insertPositions_.push_back(*kf_.ParamPosition(column.name));
    }

    void BindInsert(const std::vector<CopyColumn>& columns, const std::vector<int>& fields,
                    const std::vector<db::Value>& row) {
        for (size_t i = 0; i < columns.size(); ++i)
            kf_.SetParamAt(insertPositions_[i], LocalValue(row[size_t(fields[i])], columns[i].kind));
    }

    // After a failed insert: logs it and, on a lost connection, reconnects CsConn. True when
    // the row is to be tried again; ended_ when the copy must stop.
    bool TryAgain(const std::string& line, const std::exception& error, int attempt) {
        servicelog::LogToFile(log_, line);
        if (!TDBErrorType::IsConnectionLost(error.what())) return false;
        if ((stopRequested_ && stopRequested_()) || !ReconnectDatabase(1)) {
            ended_ = true;
            return false;
        }
        return attempt < kMaxAttempts;
    }

    // The local table as the refusals of a thread are kept: on its database.
    std::string RefusalsKey() const { return csConn_.ConnectionString() + "\n" + db::ToUpperAscii(localTable_); }

    // 1: CsConn, the customer-service (platform) database; 2: DsConn, the direct-sales database.
    bool ReconnectDatabase(int which) {
        return which == 1 ? velto::ReconnectWithLines(log_, csConn_, "客服数据库", reportErrors_)
                          : velto::ReconnectWithLines(log_, dsConn_, "直销数据库", reportErrors_);
    }

    TServiceLog* log_;
    db::Connection& dsConn_;
    db::Connection& csConn_;
    const std::string& localTable_;
    const bool reportErrors_;
    const std::function<bool()>& stopRequested_;
    db::Query kf_;       // truncation and inserts
    db::Query exists_;   // existence tests
    db::Query ds_;       // source rows
    std::vector<size_t> insertPositions_;   // of the columns' values in the insert
    std::vector<int> fields_;   // where the TSMSSEND columns stand in the source rows
    bool ended_ = false;
};

}  // namespace

bool ImportDsTable(THostContext* Host, db::Connection& DsConn, const std::string& TableName, db::Connection& CsConn,
                   const std::string& LocalTable, bool WholeDictionary, bool ReportErrors,
                   const std::function<bool()>& StopRequested, RefillReport* Report) {
    const std::string table = db::ToUpperAscii(TableName);
    if (table != "TBUSINFLAG" && table != "TDICTIONARY" && table != "TSMSSEND") return true;
    TServiceLog* log = Host ? Host->ServiceLog : nullptr;
    RefillReport ownReport;
    RefillReport& report = Report ? *Report : ownReport;
    if (!db::IsPlainIdentifier(LocalTable)) {
        report.Failure = "本地表名" + LocalTable + "不是合法的表名，只能由字母、数字和下划线组成";
        servicelog::LogToFile(log, report.Failure);
        return false;
    }
    // The layer checks each row against the local table's column limits before the insert.
    schema::RegisterLocalInterfaceTable(table == "TBUSINFLAG"    ? schema::LocalTableKind::BusinFlag
                                        : table == "TDICTIONARY" ? schema::LocalTableKind::Dictionary
                                                                 : schema::LocalTableKind::SmsSend,
                                        LocalTable);
    TableCopy copy(Host, DsConn, CsConn, LocalTable, ReportErrors, StopRequested);
    if (table == "TBUSINFLAG")
        return copy.Refill("select C_FLAG, C_REQCODE, C_CFMCODE, C_INTERFACEREQCODE, C_INTERFACECFMCODE, VC_REQNAME, "
                           "VC_CFMNAME from tbusinflag",
                           BusinFlagColumns(), "从直销库导入tbusinflag数据时出错，原因是", true,
                           "插入TBUSINFLAG数据时出错，原因是", report);
    if (table == "TDICTIONARY")
        return copy.Refill(WholeDictionary
                               ? "select L_KEYNO, C_KEYVALUE, C_CAPTION, C_MODIFY, C_MEMO from tdictionary"
                               : "select L_KEYNO, C_KEYVALUE, C_CAPTION, C_MODIFY, C_MEMO from tdictionary "
                                 "where l_keyno in (1003,1013)",
                           DictionaryColumns(), "从直销库导入tdictionary数据时出错，原因是", false,
                           "插入tdictionary数据时出错，原因是", report);
    return copy.AddNewSendRows();
}

}  // namespace engine
