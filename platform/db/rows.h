// A result set held in memory: column names and rows of values. It stays readable after
// the statement or connection that produced it is gone.
#pragma once

#include <string>
#include <vector>

#include "db/db_api.h"
#include "db/value.h"

namespace db {

class DB_API Rows {
public:
    Rows() = default;
    explicit Rows(std::vector<std::string> columns) : columns_(std::move(columns)) {}

    const std::vector<std::string>& Columns() const { return columns_; }
    // Index of a column, letter case ignored; -1 when there is none.
    int ColumnIndex(const std::string& name) const;

    size_t Count() const { return rows_.size(); }
    const std::vector<Value>& Row(size_t i) const { return rows_.at(i); }
    void Add(std::vector<Value> row) { rows_.push_back(std::move(row)); }

private:
    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
};

// Takes a statement's rows one by one as the engine reads them, so that nobody holds them
// all; Columns comes first, also when no row follows. Raising from either ends the statement.
class RowReceiver {
public:
    virtual ~RowReceiver() = default;
    virtual void Columns(const std::vector<std::string>& names) = 0;
    virtual void Row(const std::vector<Value>& values) = 0;
};

}  // namespace db
