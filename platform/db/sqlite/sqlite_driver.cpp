#include "db/sqlite/sqlite_driver.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "db/bound_text.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/oracle_errors.h"
#include "db/sqlite/sqlite_functions.h"
#include "db/statement_row_sink.h"

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr int kBusyStepMs = 5;
// How many steps of the engine's machine run between two looks at a cancel.
constexpr int kCancelCheckSteps = 1000;

// The handle outlives the driver while statements prepared on it still exist, so that
// freeing them stays safe; a closed session has no handle.
struct Session {
    sqlite3* handle = nullptr;
    bool broken = false;
    std::atomic<bool> cancelled{false};
};

// A locked database is waited for up to the busy timeout, but no longer once cancelled.
int WaitWhileLocked(void* session, int attempts) {
    if (static_cast<Session*>(session)->cancelled.load()) return 0;
    if (attempts * kBusyStepMs >= kBusyTimeoutMs) return 0;
    sqlite3_sleep(kBusyStepMs);
    return 1;
}

// Ends a running statement once cancelled, also one that began just after the interrupt.
int StopWhenCancelled(void* session) { return static_cast<Session*>(session)->cancelled.load() ? 1 : 0; }

DbError SqliteError(sqlite3* handle, int code) {
    std::string native = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DbError(oracle::UniqueViolated(native));
    if ((code & 0xff) == SQLITE_ERROR && native.starts_with("no such table"))
        return DbError(oracle::TableMissing(native));
    return DbError(native);
}

sqlite3* UsableHandle(const Session& session) {
    if (!session.handle) throw DbError("Operation is not allowed when the object is closed.");
    if (session.broken) throw DbError(oracle::NotConnected());
    if (session.cancelled.load()) throw DbError("interrupted");
    return session.handle;
}

void Run(const Session& session, const char* sql) {
    sqlite3* handle = UsableHandle(session);
    int code = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) throw SqliteError(handle, code);
}

// Why a file could not be opened, as far as the file and its folder tell: not there to
// open, no folder to make it in, a folder or file it cannot write; empty for any other cause.
std::string OpenFailureCause(const std::string& file, int code, OpenMode mode) {
    if ((code & 0xff) != SQLITE_CANTOPEN && (code & 0xff) != SQLITE_READONLY && (code & 0xff) != SQLITE_IOERR) return "";
    std::error_code ignored;
    const std::filesystem::path path(file);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const bool exists = std::filesystem::exists(path, ignored);
    if (!exists && mode == OpenMode::Existing) return ": file not found";
    if (!std::filesystem::is_directory(folder, ignored))
        return ": file not found: the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0)
        return ": the folder " + folder.string() + " is read-only (the database needs to write its log files there)";
    if (exists && ::access(file.c_str(), R_OK | W_OK) != 0) return ": the file is read-only or not readable";
    return "";
}

bool OnlyBlanksOrSemicolons(std::string_view text) {
    return text.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

class SqliteStatement : public Statement {
public:
    SqliteStatement(std::shared_ptr<Session> session, const StatementText& text) : session_(std::move(session)) {
        sqlite3* handle = UsableHandle(*session_);
        const std::string& sql = text.sql();
        const char* tail = nullptr;
        int code = sqlite3_prepare_v2(handle, sql.c_str(), int(sql.size()), &statement_, &tail);
        if (code != SQLITE_OK) throw SqliteError(handle, code);
        if (!statement_) throw DbError("The statement text is empty");
        if (!OnlyBlanksOrSemicolons(tail)) {
            sqlite3_finalize(statement_);
            throw DbError("Only one statement may be run at a time: " + sql);
        }
        // The engine numbers each distinct name once; where it stands among the text's
        // positions is found here, once.
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement_); ++i) {
            const char* name = sqlite3_bind_parameter_name(statement_, i);
            // The name keeps its leading ':'; an unnamed '?' has none and can never be given.
            const std::string_view bare = name ? std::string_view(name + 1) : std::string_view("?");
            parameters_.push_back({std::string(bare), name ? text.Position(bare) : std::nullopt});
        }
    }

    ~SqliteStatement() override { sqlite3_finalize(statement_); }

    Rows Open(BoundValues values) override {
        if (sqlite3_column_count(statement_) == 0) throw DbError("The statement returns no rows");
        std::vector<std::vector<Value>> rows;
        Step(values, [&] {
            std::vector<Value> row;
            ReadRow(row);
            rows.push_back(std::move(row));
        });
        // Named after the run: a statement the engine prepared anew after its tables
        // changed may have other columns than at its preparation.
        Rows result(ColumnNames());
        for (std::vector<Value>& row : rows) result.Add(std::move(row));
        return result;
    }

    void Stream(BoundValues values, RowReceiver& receiver) override {
        if (sqlite3_column_count(statement_) == 0) throw DbError("The statement returns no rows");
        bool named = false;
        std::vector<Value> row;
        RowTexts texts;
        TextRowReceiver* textReceiver = receiver.AsTexts();
        Step(values, [&] {
            if (!named) receiver.Columns(ColumnNames());
            named = true;
            if (textReceiver) {
                ReadTexts(texts);
                textReceiver->Texts(texts.texts);
            } else {
                ReadRow(row);
                receiver.Row(row);
            }
        });
        if (!named) receiver.Columns(ColumnNames());
    }

    int64_t Execute(BoundValues values) override {
        Step(values, [] {});
        return sqlite3_column_count(statement_) == 0 ? sqlite3_changes64(session_->handle) : 0;
    }

private:
    template <typename OnRow>
    void Step(BoundValues values, OnRow onRow) {
        sqlite3* handle = UsableHandle(*session_);
        // Reset at the end, also on failure, so that no lock outlives the run.
        struct ResetAtEnd {
            sqlite3_stmt* statement;
            ~ResetAtEnd() {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } reset{statement_};
        Bind(values);
        for (;;) {
            int code = sqlite3_step(statement_);
            if (code == SQLITE_DONE) return;
            if (code != SQLITE_ROW) throw SqliteError(handle, code);
            onRow();
        }
    }

    // Texts are bound without a copy: the values outlive the run, and the bindings are
    // cleared at its end.
    void Bind(BoundValues values) {
        for (size_t i = 0; i < parameters_.size(); ++i) {
            const std::optional<size_t> position = parameters_[i].position;
            if (!position) throw DbError(oracle::NotAllVariablesBound(parameters_[i].name));
            const int index = int(i) + 1;
            const Value& value = *values[*position];
            int code = SQLITE_OK;
            if (BindsAsNull(value)) {
                code = sqlite3_bind_null(statement_, index);
            } else if (value.kind() == Value::Kind::Integer) {
                code = sqlite3_bind_int64(statement_, index, value.AsInteger());
            } else if (value.kind() == Value::Kind::Float) {
                code = sqlite3_bind_double(statement_, index, value.AsFloat());
            } else {
                const std::string& text = *value.StoredText();
                CheckBoundText(text, parameters_[i].name);
                code = sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_STATIC);
            }
            if (code != SQLITE_OK) throw SqliteError(session_->handle, code);
        }
    }

    std::vector<std::string> ColumnNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < sqlite3_column_count(statement_); ++i) names.emplace_back(sqlite3_column_name(statement_, i));
        return names;
    }

    // The current row's values into `row`, whose room is used again from row to row.
    void ReadRow(std::vector<Value>& row) const {
        const int count = sqlite3_column_count(statement_);
        row.clear();
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(statement_, i)) {
            case SQLITE_NULL:
                row.emplace_back();
                break;
            case SQLITE_INTEGER:
                row.emplace_back(int64_t(sqlite3_column_int64(statement_, i)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement_, i));
                break;
            default: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(statement_, i));
                row.emplace_back(std::string(text ? text : "", size_t(sqlite3_column_bytes(statement_, i))));
            }
            }
        }
    }

    // The current row's values as texts, read where the engine holds them.
    void ReadTexts(RowTexts& row) const {
        const int count = sqlite3_column_count(statement_);
        row.Resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(statement_, i)) {
            case SQLITE_NULL:
                row.texts[i] = {};
                break;
            case SQLITE_INTEGER:
                row.texts[i] = Value(int64_t(sqlite3_column_int64(statement_, i))).TextIn(row.rooms[i]);
                break;
            case SQLITE_FLOAT:
                row.texts[i] = Value(sqlite3_column_double(statement_, i)).TextIn(row.rooms[i]);
                break;
            default: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(statement_, i));
                row.texts[i] = text ? std::string_view(text, size_t(sqlite3_column_bytes(statement_, i)))
                                    : std::string_view();
            }
            }
        }
    }

    std::shared_ptr<Session> session_;
    sqlite3_stmt* statement_ = nullptr;
    struct Parameter {
        std::string name;
        std::optional<size_t> position;   // none for a name the text does not mark
    };
    std::vector<Parameter> parameters_;   // index i is the engine's parameter i + 1
};

class SqliteDriver : public Driver {
public:
    SqliteDriver(const std::string& file, OpenMode mode) : session_(std::make_shared<Session>()) {
        // No mutex of the engine's own: a connection is used by one thread at a time (it may
        // be made in one and used in another later), and a lock around every call would
        // cost more than the call itself when a row binds dozens of values.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                          (mode == OpenMode::CreateMissing ? SQLITE_OPEN_CREATE : 0);
        int code = sqlite3_open_v2(file.c_str(), &session_->handle, flags, nullptr);
        if (code != SQLITE_OK) {
            std::string message = session_->handle ? sqlite3_errmsg(session_->handle) : sqlite3_errstr(code);
            sqlite3_close_v2(session_->handle);
            session_->handle = nullptr;
            throw DbError(message + ": " + file + OpenFailureCause(file, code, mode));
        }
        try {
            sqlite3_extended_result_codes(session_->handle, 1);
            sqlite3_busy_handler(session_->handle, WaitWhileLocked, session_.get());
            sqlite3_progress_handler(session_->handle, kCancelCheckSteps, StopWhenCancelled, session_.get());
            try {
                Run(*session_, "pragma journal_mode=wal");
            } catch (const DbError& e) {
                // The log beside the file cannot be made: say where and why.
                throw DbError(e.what() + (": " + file) + OpenFailureCause(file, sqlite3_extended_errcode(session_->handle), mode));
            }
            RegisterSqlFunctions(session_->handle);
        } catch (...) {
            Close();
            throw;
        }
    }

    ~SqliteDriver() override { Close(); }

    std::unique_ptr<Statement> Prepare(const StatementText& text) override {
        return std::make_unique<SqliteStatement>(session_, text);
    }

    std::unique_ptr<RowSink> OpenRowSink(const std::string& table, const std::vector<std::string>& columns) override {
        return OpenStatementRowSink(*this, table, columns);
    }

    // A writing transaction is immediate: the write lock is taken at the start, waiting for
    // it like any statement, so that a procedure never fails half-way because another writer
    // came first. A reading one is deferred: it reads one snapshot of the log and takes no
    // write lock, so readers and the writer never wait for each other.
    void Begin(TransactionMode mode) override {
        Run(*session_, mode == TransactionMode::ReadOnly ? "begin deferred" : "begin immediate");
    }
    void Commit() override { Run(*session_, "commit"); }
    void Rollback() override {
        // The engine rolls some failures back by itself.
        if (!sqlite3_get_autocommit(UsableHandle(*session_))) Run(*session_, "rollback");
    }

    const Dialect& dialect() const override {
        static const Dialect dialect;
        return dialect;
    }

    void Cancel() override {
        session_->cancelled.store(true);
        if (session_->handle) sqlite3_interrupt(session_->handle);
    }

    void MarkBroken() override { session_->broken = true; }

private:
    void Close() {
        sqlite3_close_v2(session_->handle);
        session_->handle = nullptr;
    }

    std::shared_ptr<Session> session_;
};

}  // namespace

std::unique_ptr<Driver> OpenSqliteDriver(const ConnectionString& connectionString, OpenMode mode) {
    const std::string file = connectionString.Get("Data Source");
    if (file.empty()) throw DbError("The connection string names no Data Source");
    return std::make_unique<SqliteDriver>(file, mode);
}

}  // namespace db
