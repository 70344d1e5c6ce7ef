/*
 * Builds one insert with a "?" for each column, prepares it once and runs it again for each row.
 * Add binds the values of a row, steps the statement and resets it, which leaves it ready for the
 * next row. A call to the engine that fails is turned into an exception by the session's failure
 * function.
 */
#include "sqlite_insert_sink.h"

namespace db {

namespace {

class SqliteInsertSink : public RowSink {
public:
    SqliteInsertSink(SqliteSessionAccess session, const std::string& table, const std::vector<std::string>& columns)
        : session_(std::move(session)), texts_(columns.size()) {
        std::string names, marks;
        for (const std::string& column : columns) {
            names += (names.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string sql = "insert into " + table + " (" + names + ") values (" + marks + ")";
        const int code = sqlite3_prepare_v2(session_.usable(), sql.c_str(), int(sql.size()), &insert_, nullptr);
        // On failure sqlite3_prepare_v2 leaves insert_ null, so there is nothing to finalize even
        // though the destructor does not run.
        if (code != SQLITE_OK) throw session_.failure(code);
    }

    ~SqliteInsertSink() override { sqlite3_finalize(insert_); }

    void Add(const std::vector<Value>& row) override {
        // Called only for its exception: the session may have been closed or marked broken since
        // the sink was opened.
        session_.usable();
        for (size_t i = 0; i < row.size(); ++i) Check(Bind(int(i) + 1, row[i], texts_[i]));
        const int code = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (code != SQLITE_DONE) throw session_.failure(code);
    }

    void Finish() override {}

private:
    int Bind(int index, const Value& value, std::string& text) {
        if (BindsAsNull(value)) return sqlite3_bind_null(insert_, index);
        switch (value.kind()) {
        case Value::Kind::Integer:
            return sqlite3_bind_int64(insert_, index, value.AsInteger());
        case Value::Kind::Float:
            return sqlite3_bind_double(insert_, index, value.AsFloat());
        default:
            break;
        }
        text = value.AsString();
        // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so each column has
        // its own string, which must stay unchanged until the step is done.
        return sqlite3_bind_text(insert_, index, text.data(), int(text.size()), SQLITE_STATIC);
    }

    void Check(int code) {
        if (code != SQLITE_OK) throw session_.failure(code);
    }

    SqliteSessionAccess session_;
    sqlite3_stmt* insert_ = nullptr;
    std::vector<std::string> texts_;   // the bound texts, alive until the step is over
};

}  // namespace

std::unique_ptr<RowSink> OpenSqliteInsertSink(SqliteSessionAccess session, const std::string& table,
                                              const std::vector<std::string>& columns) {
    return std::make_unique<SqliteInsertSink>(std::move(session), table, columns);
}

}  // namespace db
