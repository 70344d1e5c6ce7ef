#include "db/postgres/postgres_driver.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>

#include "db/bound_text.h"
#include "db/db_error.h"
#include "db/error_of.h"
#include "db/oracle_errors.h"
#include "db/postgres/postgres_conninfo.h"
#include "db/postgres/postgres_copy_sink.h"
#include "db/postgres/postgres_dialect.h"
#include "db/postgres/postgres_errors.h"
#include "db/postgres/postgres_sql.h"

namespace db {

namespace {

// Type numbers of the server's built-in types (pg_type.oid).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

// Prepared statements kept per session; the least used beyond this are released.
constexpr size_t kPreparedLimit = 256;

constexpr char kStatementSavepoint[] = "velto_statement";

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A statement prepared on the server under its name. The statements of the layer hold
// it while they live, so that a run finds it without looking its text up; it is released
// when the session drops it (too many kept, a stale plan, the session closed).
struct PreparedStatement {
    std::string name;
    int columns = 0;
    uint64_t lastUse = 0;
    uint64_t checkedIn = 0;   // the transaction in which it last ran, 0 for none
    bool released = false;
};
using PreparedPtr = std::shared_ptr<PreparedStatement>;

// A plan the server cached before the tables changed under it; prepared anew once.
struct StalePlan {};

bool IsStalePlan(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return state && message && std::string_view(state) == "0A000" && std::string_view(message).starts_with("cached plan");
}

Rows ToRows(const PGresult* result);
std::vector<std::string> ColumnNames(const PGresult* result);
void ReadRow(const PGresult* result, int row, std::vector<Value>& values);
void ReadTexts(const PGresult* result, int row, RowTexts& texts);

// A statement's values as the texts sent; the pointers lead into the values or `numbers`.
// libpq reads a text parameter up to its first NUL byte, so a text holding one is refused
// before it gets here (bound_text.h) rather than cut short.
struct BoundTexts {
    std::vector<std::string> numbers;
    std::vector<const char*> texts;
};

// Tickets of the statements sent ahead, unique in the process so that a reply of one
// session is never taken for a statement of another.
std::atomic<uint64_t> lastTicket{0};

// A statement sent ahead of its reply; `unsent` when it could not even be sent.
struct AheadStatement {
    uint64_t ticket = 0;
    PreparedPtr plan;
    bool opens = false;
    std::exception_ptr unsent;
};

// The handle outlives the driver while statements prepared on it still exist, so that
// freeing them stays safe; a closed session has no handle.
struct Session {
    PGconn* handle = nullptr;
    PGcancel* canceller = nullptr;   // the server's key to stop this session's statement
    std::atomic<bool> cancelled{false};
    bool broken = false;   // marked by a test
    bool lost = false;     // found broken by the server or the network
    bool inTransaction = false;
    bool copying = false;   // a COPY of a row sink is open: the session belongs to it
    uint64_t transaction = 0;   // counts the transactions begun
    std::map<std::string, PreparedPtr> prepared;   // by statement text
    uint64_t uses = 0;
    uint64_t lastName = 0;
    std::deque<AheadStatement> ahead;   // oldest first

    ~Session() { Close(); }

    void Close() {
        if (canceller) PQfreeCancel(canceller);
        canceller = nullptr;
        if (handle) PQfinish(handle);
        handle = nullptr;
        ahead.clear();
        for (auto& [sql, statement] : prepared) statement->released = true;
        prepared.clear();
    }

    bool Alive() const { return handle && !broken && !lost; }

    PGconn* Usable() const {
        if (copying)
            throw DbError("A COPY of rows is open on this connection: no other statement may run on it until the "
                          "rows are finished");
        return CopyHandle();
    }

    // For the COPY of a row sink, which owns the session while it is open.
    PGconn* CopyHandle() const {
        if (!handle) throw DbError("Operation is not allowed when the object is closed.");
        if (broken || lost) throw DbError(oracle::NotConnected());
        if (cancelled.load()) throw DbError("canceling statement due to user request");
        if (!ahead.empty()) throw DbError("Statements sent ahead still wait for their replies");
        return handle;
    }

    DbError Failure(const PGresult* result) {
        DbError error = PostgresCommandError(handle, result);
        if (PQstatus(handle) == CONNECTION_BAD) lost = true;
        return error;
    }

    // The result, when its status is the one expected.
    Result Checked(PGresult* raw, ExecStatusType expected) {
        Result result(raw);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == expected || (expected == PGRES_TUPLES_OK && status == PGRES_COMMAND_OK)) return result;
        if (IsStalePlan(result.get())) throw StalePlan{};
        throw Failure(result.get());
    }

    void Command(const std::string& sql) { Checked(PQexec(Usable(), sql.c_str()), PGRES_COMMAND_OK); }

    // Asks the server to stop the statement running now; thread-safe, as PQcancel is.
    void StopStatement() {
        char error[256];
        if (canceller) PQcancel(canceller, error, sizeof error);
    }

    // The rows of a prepared statement one by one, each read from the server as it comes.
    // The replies are read to their end also when the receiver raises (the server is asked
    // to stop sending), so that the session is ready for the next statement.
    void Stream(const std::string& name, const BoundTexts& bound, RowReceiver& receiver) {
        PGconn* connection = Usable();
        if (!PQsendQueryPrepared(connection, name.c_str(), int(bound.texts.size()), bound.texts.data(), nullptr, nullptr,
                                 0) ||
            !PQsetSingleRowMode(connection))
            throw Failure(nullptr);
        std::exception_ptr failure;
        bool named = false;
        std::vector<Value> row;
        RowTexts texts;
        TextRowReceiver* textReceiver = receiver.AsTexts();
        while (PGresult* raw = PQgetResult(connection)) {
            Result result(raw);
            if (failure) continue;
            const ExecStatusType status = PQresultStatus(raw);
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
                failure = ErrorOf([&] { Checked(result.release(), PGRES_TUPLES_OK); });
                continue;
            }
            failure = ErrorOf([&] {
                if (!named) receiver.Columns(ColumnNames(raw));
                named = true;
                if (status != PGRES_SINGLE_TUPLE) return;
                if (textReceiver) {
                    ReadTexts(raw, 0, texts);
                    textReceiver->Texts(texts.texts);
                } else {
                    ReadRow(raw, 0, row);
                    receiver.Row(row);
                }
            });
            if (failure) StopStatement();
        }
        if (PQstatus(connection) == CONNECTION_BAD) lost = true;
        if (failure) std::rethrow_exception(failure);
    }

    // Each statement goes with a sync of its own, which commits it alone.
    bool SendAhead(const PreparedPtr& plan, bool opens, const BoundTexts& bound) {
        // Held after a cancel, so that it fails like every later statement when it is received.
        if (copying || cancelled.load() || (ahead.empty() && !PQenterPipelineMode(handle))) return false;
        AheadStatement statement{++lastTicket, plan, opens, nullptr};
        if (!PQsendQueryPrepared(handle, plan->name.c_str(), int(bound.texts.size()), bound.texts.data(), nullptr,
                                 nullptr, 0) ||
            !PQpipelineSync(handle))
            statement.unsent = std::make_exception_ptr(Failure(nullptr));
        ahead.push_back(std::move(statement));
        return true;
    }

    uint64_t LastTicket() const { return ahead.empty() ? 0 : ahead.back().ticket; }

    std::exception_ptr ReceiveAhead(uint64_t ticket, Rows& rows) {
        if (ahead.empty()) return std::make_exception_ptr(DbError(oracle::NotConnected()));
        if (ahead.front().ticket != ticket)
            return std::make_exception_ptr(DbError("The reply due on this connection is another statement's"));
        const AheadStatement statement = std::move(ahead.front());
        ahead.pop_front();
        std::exception_ptr error = statement.unsent;
        if (!error) error = ErrorOf([&] {
            Result reply = Reply();
            try {
                Result checked = Checked(reply ? reply.release() : nullptr, PGRES_TUPLES_OK);
                if (statement.opens) rows = ToRows(checked.get());
            } catch (const StalePlan&) {
                // No statement may run now to deallocate it; the next run prepares anew,
                // and the old one goes with the session.
                const auto kept = std::find_if(prepared.begin(), prepared.end(),
                                               [&](const auto& entry) { return entry.second == statement.plan; });
                const std::string sql = kept == prepared.end() ? statement.plan->name : kept->first;
                Drop(sql);
                throw StalePlanError("The statement's plan changed under it: " + sql);
            }
        });
        // A session left in the pipeline could run no further statement.
        if (ahead.empty() && handle && !PQexitPipelineMode(handle)) lost = true;
        return error;
    }

    // The reply to the oldest statement in the pipeline, read past the sync after it; null
    // when the connection broke before it came.
    Result Reply() {
        Result result(PQgetResult(handle));
        if (result) {
            while (PGresult* more = PQgetResult(handle)) PQclear(more);   // up to the end of its replies
            Result sync(PQgetResult(handle));
        }
        if (PQstatus(handle) == CONNECTION_BAD) lost = true;
        return result;
    }

    void Drop(const std::string& sql) {
        auto found = prepared.find(sql);
        if (found == prepared.end()) return;
        found->second->released = true;
        prepared.erase(found);
    }

    PreparedPtr Prepared(const std::string& sql) {
        PGconn* connection = Usable();
        auto found = prepared.find(sql);
        if (found == prepared.end()) {
            if (prepared.size() >= kPreparedLimit) ReleaseLeastUsed();
            auto statement = std::make_shared<PreparedStatement>();
            statement->name = "velto_" + std::to_string(++lastName);
            Checked(PQprepare(connection, statement->name.c_str(), sql.c_str(), 0, nullptr), PGRES_COMMAND_OK);
            Result description = Checked(PQdescribePrepared(connection, statement->name.c_str()), PGRES_COMMAND_OK);
            statement->columns = PQnfields(description.get());
            if (inTransaction) statement->checkedIn = transaction;
            found = prepared.emplace(sql, std::move(statement)).first;
        }
        return found->second;
    }

    void Forget(const std::string& sql) {
        auto found = prepared.find(sql);
        if (found == prepared.end()) return;
        const std::string name = found->second->name;
        Drop(sql);
        Command("deallocate " + name);
    }

    void ReleaseLeastUsed() {
        auto oldest = prepared.begin();
        for (auto it = prepared.begin(); it != prepared.end(); ++it)
            if (it->second->lastUse < oldest->second->lastUse) oldest = it;
        Forget(oldest->first);
    }

    void BeginTransaction(TransactionMode mode) {
        Command(mode == TransactionMode::ReadOnly ? "begin transaction read only" : "begin");
        inTransaction = true;
        ++transaction;
    }
};

int64_t ParseInteger(std::string_view text, bool& ok) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    ok = error == std::errc() && end == text.data() + text.size();
    return number;
}

// A numeric as SQLite's numeric columns give it: whole numbers as integers.
Value NumericValue(std::string_view text) {
    std::string_view whole = text;
    if (const size_t point = text.find('.'); point != std::string_view::npos &&
                                              text.find_first_not_of('0', point + 1) == std::string_view::npos)
        whole = text.substr(0, point);
    bool ok = false;
    const int64_t integer = ParseInteger(whole, ok);
    if (ok) return Value(integer);
    return Value(std::strtod(std::string(text).c_str(), nullptr));
}

bool IsNumberType(Oid type) {
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kNumeric:
    case kFloat4:
    case kFloat8:
    case kBool:
        return true;
    default:
        return false;
    }
}

Value ColumnValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return Value();
    const std::string_view text(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
    if (!IsNumberType(PQftype(result, column))) return Value(std::string(text));
    bool ok = false;
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Value(ParseInteger(text, ok));
    case kNumeric:
        return NumericValue(text);
    case kFloat4:
    case kFloat8:
        return Value(std::strtod(std::string(text).c_str(), nullptr));
    case kBool:
        return Value(int64_t(text == "t" ? 1 : 0));
    default:
        return Value(std::string(text));
    }
}

// A row's values as texts: a text where the result holds it, a number as its value writes it.
void ReadTexts(const PGresult* result, int row, RowTexts& texts) {
    texts.Resize(size_t(PQnfields(result)));
    for (int column = 0; column < PQnfields(result); ++column) {
        if (PQgetisnull(result, row, column))
            texts.texts[column] = {};
        else if (!IsNumberType(PQftype(result, column)))
            texts.texts[column] = {PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column))};
        else
            texts.texts[column] = ColumnValue(result, row, column).TextIn(texts.rooms[column]);
    }
}

std::vector<std::string> ColumnNames(const PGresult* result) {
    std::vector<std::string> columns;
    for (int i = 0; i < PQnfields(result); ++i) columns.emplace_back(PQfname(result, i));
    return columns;
}

// A row's values into `values`, whose room is used again from row to row.
void ReadRow(const PGresult* result, int row, std::vector<Value>& values) {
    values.clear();
    values.reserve(size_t(PQnfields(result)));
    for (int column = 0; column < PQnfields(result); ++column) values.push_back(ColumnValue(result, row, column));
}

Rows ToRows(const PGresult* result) {
    Rows rows(ColumnNames(result));
    for (int row = 0; row < PQntuples(result); ++row) {
        std::vector<Value> values;
        ReadRow(result, row, values);
        rows.Add(std::move(values));
    }
    return rows;
}

class PostgresStatement : public Statement {
public:
    PostgresStatement(std::shared_ptr<Session> session, const StatementText& text)
        : session_(std::move(session)), text_(ToPostgresParameters(text)), names_(text.ParameterNames()) {
        Plan();
    }

    Rows Open(BoundValues values) override {
        return OnItsOwn([&] {
            if (Plan().columns == 0) throw DbError("The statement returns no rows");
            return ToRows(Run(values).get());
        });
    }

    void Stream(BoundValues values, RowReceiver& receiver) override {
        OnItsOwn([&] {
            if (Plan().columns == 0) throw DbError("The statement returns no rows");
            session_->Stream(Plan().name, Texts(values), receiver);
            return true;
        });
    }

    int64_t Execute(BoundValues values) override {
        return OnItsOwn([&] {
            Result result = Run(values);
            if (PQnfields(result.get()) > 0) return int64_t(0);
            bool ok = false;
            const int64_t changed = ParseInteger(PQcmdTuples(result.get()), ok);
            return ok ? changed : 0;
        });
    }

    bool SendAhead(BoundValues values, bool opens) override {
        if (session_->inTransaction) return false;
        if (session_->ahead.empty()) {
            Plan();   // may prepare: only while no reply is due
        } else if (!plan_ || plan_->released || !session_->Alive()) {
            return false;
        }
        if (opens && plan_->columns == 0) return false;
        plan_->lastUse = ++session_->uses;
        return session_->SendAhead(plan_, opens, Texts(values));
    }

private:
    // The server's statement for the text, prepared anew once the session released it.
    PreparedStatement& Plan() {
        if (!plan_ || plan_->released) plan_ = session_->Prepared(text_.sql);
        plan_->lastUse = ++session_->uses;
        return *plan_;
    }

    // A statement outside a transaction stands alone: a stale plan is prepared anew and
    // run again. Inside one, a failure aborts the whole transaction (Connection rolls it
    // back), so statements run bare; only the first run there of a plan kept from before
    // the transaction can meet a stale plan, and that run alone gets a savepoint so the
    // plan can be prepared anew without losing the transaction. A plan prepared inside the
    // transaction knows its tables as they are there.
    template <typename Work>
    auto OnItsOwn(Work work) -> decltype(work()) {
        for (int attempt = 0;; ++attempt) {
            const bool guarded = session_->inTransaction && Plan().checkedIn != session_->transaction;
            if (guarded) session_->Command(std::string("savepoint ") + kStatementSavepoint);
            try {
                auto outcome = work();
                if (guarded) session_->Command(std::string("release savepoint ") + kStatementSavepoint);
                if (session_->inTransaction) Plan().checkedIn = session_->transaction;
                return outcome;
            } catch (const StalePlan&) {
                if (session_->inTransaction && !guarded)
                    throw DbError("The statement's plan changed inside the transaction: " + text_.sql);
                if (guarded)
                    session_->Command(std::string("rollback to savepoint ") + kStatementSavepoint +
                                      "; release savepoint " + kStatementSavepoint);
                if (attempt > 0) throw DbError("The statement's plan keeps changing: " + text_.sql);
                session_->Forget(text_.sql);
            }
        }
    }

    // Values go as texts; a text value is passed as it is held, without a copy.
    BoundTexts Texts(BoundValues values) const {
        const size_t count = text_.positions.size();
        BoundTexts bound;
        bound.numbers.reserve(count);
        bound.texts.assign(count, nullptr);
        for (size_t i = 0; i < count; ++i) {
            const Value& value = *values[text_.positions[i]];
            if (BindsAsNull(value)) continue;
            if (const std::string* text = value.StoredText()) {
                CheckBoundText(*text, names_[text_.positions[i]]);
                bound.texts[i] = text->c_str();
            } else {
                bound.numbers.push_back(value.AsString());
                bound.texts[i] = bound.numbers.back().c_str();
            }
        }
        return bound;
    }

    Result Run(BoundValues values) {
        const std::string& name = Plan().name;
        const BoundTexts bound = Texts(values);
        return session_->Checked(PQexecPrepared(session_->Usable(), name.c_str(), int(bound.texts.size()),
                                                bound.texts.data(), nullptr, nullptr, 0),
                                 PGRES_TUPLES_OK);
    }

    std::shared_ptr<Session> session_;
    PostgresStatementText text_;
    std::vector<std::string> names_;   // by position
    PreparedPtr plan_;
};

void IgnoreNotice(void*, const char*) {}

// A COPY sink that holds the session for itself from its making until it is finished or
// dropped: any other statement on the session meanwhile is refused, not sent into the COPY.
class SessionCopySink : public RowSink {
public:
    SessionCopySink(std::shared_ptr<Session> session, std::unique_ptr<RowSink> sink)
        : session_(std::move(session)), sink_(std::move(sink)) {
        session_->copying = true;
    }
    ~SessionCopySink() override {
        sink_.reset();
        Release();
    }

    void Add(const std::vector<Value>& row) override { sink_->Add(row); }
    void Finish() override {
        struct AtEnd {
            SessionCopySink& sink;
            ~AtEnd() { sink.Release(); }
        } atEnd{*this};
        sink_->Finish();
    }

private:
    // A rollback asked for while the COPY held the session is done now.
    void Release() {
        if (!session_->copying) return;
        session_->copying = false;
        try {
            if (!session_->inTransaction && session_->Alive() &&
                PQtransactionStatus(session_->handle) != PQTRANS_IDLE)
                session_->Command("rollback");
        } catch (const DbError&) {
            // A session lost meanwhile has dropped its transaction itself.
        }
    }


    std::shared_ptr<Session> session_;
    std::unique_ptr<RowSink> sink_;
};

class PostgresDriver : public Driver {
public:
    explicit PostgresDriver(const PostgresConnectParams& params) : session_(std::make_shared<Session>()) {
        std::vector<const char*> keywords, values;
        for (size_t i = 0; i < params.keywords.size(); ++i) {
            keywords.push_back(params.keywords[i].c_str());
            values.push_back(params.values[i].c_str());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        // No expansion: a database name is a name, never a further connection string.
        session_->handle = PQconnectdbParams(keywords.data(), values.data(), 0);
        if (!session_->handle || PQstatus(session_->handle) != CONNECTION_OK) {
            DbError error = PostgresConnectError(session_->handle);
            session_->Close();
            throw error;
        }
        // The server's notices (such as "table does not exist, skipping") are no errors.
        PQsetNoticeProcessor(session_->handle, IgnoreNotice, nullptr);
        session_->canceller = PQgetCancel(session_->handle);
    }

    ~PostgresDriver() override { session_->Close(); }

    std::unique_ptr<Statement> Prepare(const StatementText& text) override {
        return std::make_unique<PostgresStatement>(session_, text);
    }

    std::unique_ptr<RowSink> OpenRowSink(const std::string& table, const std::vector<std::string>& columns) override {
        const std::shared_ptr<Session> session = session_;
        session->Usable();
        return std::make_unique<SessionCopySink>(
            session, OpenPostgresCopySink({[session] { return session->CopyHandle(); },
                                           [session](const PGresult* result) { return session->Failure(result); }},
                                          table, columns));
    }

    void Begin(TransactionMode mode) override { session_->BeginTransaction(mode); }

    void Commit() override {
        session_->inTransaction = false;
        session_->Command("commit");
    }

    void Rollback() override {
        session_->inTransaction = false;
        if (PQtransactionStatus(session_->Usable()) != PQTRANS_IDLE) session_->Command("rollback");
    }

    const Dialect& dialect() const override {
        static const PostgresDialect dialect;
        return dialect;
    }

    bool SendsAhead() const override { return true; }

    uint64_t LastTicket() const override { return session_->LastTicket(); }

    std::exception_ptr ReceiveAhead(uint64_t ticket, Rows& rows) override { return session_->ReceiveAhead(ticket, rows); }

    void Cancel() override {
        session_->cancelled.store(true);
        session_->StopStatement();
    }

    void MarkBroken() override { session_->broken = true; }

private:
    std::shared_ptr<Session> session_;
};

}  // namespace

std::unique_ptr<Driver> OpenPostgresDriver(const ConnectionString& connectionString, OpenMode) {
    return std::make_unique<PostgresDriver>(ToPostgresConnectParams(connectionString));
}

}  // namespace db
