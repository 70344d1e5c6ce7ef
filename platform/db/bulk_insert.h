// Many rows appended to one table in few round trips: PostgreSQL takes them as one COPY,
// SQLite through one prepared insert per row. Each row is checked against the table's
// registered layout before it is written, as every other write is (table_layouts.h).
// Meant for an open transaction, whose rule on errors it follows: a failure, a row
// refused included, or an insert left without Finish(), rolls it back. While rows are
// being added the connection runs no other statement.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/db_api.h"
#include "db/value.h"

namespace db {

class RowSink;
class StatementLimits;

class DB_API BulkInsert {
public:
    // Names that are no plain identifiers raise DbError.
    BulkInsert(Connection& connection, const std::string& table, const std::vector<std::string>& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // The values in the order of the columns; an empty text is written as null. A value
    // its column refuses raises DbError with the Oracle message, and nothing of the row
    // is written.
    void Add(const std::vector<Value>& row);
    // Rows that go together: all of them are written, or, when a value of one is refused
    // by its column, none, and the answer is the Oracle message; the insert goes on.
    std::optional<std::string> AddAllOrNone(const std::vector<std::vector<Value>>& rows);
    // Every row added is in the table afterwards, or this raises.
    void Finish();

private:
    void CheckSize(const std::vector<Value>& row) const;
    // The refusal of the row by its columns.
    std::optional<std::string> Refusal(const std::vector<Value>& row);

    Connection& connection_;
    size_t columns_;
    std::unique_ptr<const StatementLimits> limits_;
    std::vector<const Value*> values_;
    std::unique_ptr<RowSink> sink_;
    bool finished_ = false;
};

}  // namespace db
