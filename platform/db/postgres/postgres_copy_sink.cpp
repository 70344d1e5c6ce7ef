/*
 * Writes rows into a table through a single COPY, which the constructor starts and either Finish()
 * or the destructor ends. Add() encodes each row into a chunk that Send() passes to libpq once it
 * is large enough, and Finish() sends the rest and reads the outcome. The copying_ flag tells the
 * destructor whether there is still a copy to abandon.
 */
#include "db/postgres/postgres_copy_sink.h"

namespace db {

namespace {

// libpq sends what it is given at once beyond its own small buffer: rows are gathered
// into chunks of about this size first.
constexpr size_t kChunkBytes = 64 * 1024;

// A value in COPY's text form: null as \N, the separators and the backslash escaped.
void AppendCopyText(const Value& value, std::string& out) {
    if (BindsAsNull(value)) {
        out += "\\N";
        return;
    }
    // A raw tab would start a new column and a raw newline a new row. Doubling the backslash also
    // keeps a text of backslash and N distinct from a null.
    for (char c : value.AsString()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

class PostgresCopySink : public RowSink {
public:
    PostgresCopySink(PostgresSessionAccess session, const std::string& table, const std::vector<std::string>& columns)
        : session_(std::move(session)) {
        std::string names;
        for (const std::string& column : columns) names += (names.empty() ? "" : ", ") + column;
        PGresult* result = PQexec(session_.usable(), ("copy " + table + " (" + names + ") from stdin").c_str());
        const bool started = result && PQresultStatus(result) == PGRES_COPY_IN;
        if (!started) {
            // The error is built before the result is cleared, because it is read from it.
            DbError error = session_.failure(result);
            PQclear(result);
            throw error;
        }
        PQclear(result);
        copying_ = true;
    }

    // Ending with a message makes the server fail the copy, and reading the results up to null
    // frees the connection for its next statement. Errors are caught here since a destructor must
    // not throw.
    ~PostgresCopySink() override {
        if (!copying_) return;
        try {
            PGconn* connection = session_.usable();
            PQputCopyEnd(connection, "the rows were abandoned");
            while (PGresult* result = PQgetResult(connection)) PQclear(result);
        } catch (const DbError&) {
            // A closed or lost session has no copy to end.
        }
    }

    void Add(const std::vector<Value>& row) override {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) chunk_ += '\t';
            AppendCopyText(row[i], chunk_);
        }
        // The values 1 and null become "1", a tab, "\N" and a newline. The size is checked only
        // after a whole row, so a chunk can exceed the limit but never splits a row.
        chunk_ += '\n';
        if (chunk_.size() >= kChunkBytes) Send();
    }

    void Finish() override {
        Send();
        PGconn* connection = session_.usable();
        // Cleared before the end is sent, so that a failure below does not make the destructor end
        // the copy a second time.
        copying_ = false;
        if (PQputCopyEnd(connection, nullptr) != 1) throw session_.failure(nullptr);
        // The copy's outcome, then the end of the results.
        std::unique_ptr<DbError> failure;
        // The first failure is kept, not thrown at once, so that the remaining results are still
        // read.
        while (PGresult* result = PQgetResult(connection)) {
            if (!failure && PQresultStatus(result) != PGRES_COMMAND_OK)
                failure = std::make_unique<DbError>(session_.failure(result));
            PQclear(result);
        }
        if (failure) throw *failure;
    }

private:
    void Send() {
        if (chunk_.empty()) return;
        if (PQputCopyData(session_.usable(), chunk_.data(), int(chunk_.size())) != 1) {
            copying_ = false;
            throw session_.failure(nullptr);
        }
        chunk_.clear();
    }

    PostgresSessionAccess session_;
    std::string chunk_;
    bool copying_ = false;
};

}  // namespace

std::unique_ptr<RowSink> OpenPostgresCopySink(PostgresSessionAccess session, const std::string& table,
                                              const std::vector<std::string>& columns) {
    return std::make_unique<PostgresCopySink>(std::move(session), table, columns);
}

}  // namespace db
