// A result set held in memory: column names and rows of values. It stays readable after
// the statement or connection that produced it is gone.
#pragma once

#include <string>
#include <string_view>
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

class TextRowReceiver;

// Takes a statement's rows one by one as the engine reads them, so that nobody holds them
// all; Columns comes first, also when no row follows. Raising from either ends the statement.
class RowReceiver {
public:
    virtual ~RowReceiver() = default;
    virtual void Columns(const std::vector<std::string>& names) = 0;
    virtual void Row(const std::vector<Value>& values) = 0;
    // The receiver that takes this one's rows as texts in place, if any (below).
    virtual TextRowReceiver* AsTexts() { return nullptr; }
};

// Room for a row's values as texts: the texts, and where the numbers among them are written.
struct RowTexts {
    std::vector<std::string_view> texts;
    std::vector<Value::TextRoom> rooms;
    void Resize(size_t count) {
        texts.resize(count);
        rooms.resize(count);
    }
};

// A receiver that needs each value only as its text (as Value::AsString writes it) takes
// the rows as texts read in place from the engine's buffers, so that no value is made for
// it; the texts are valid during the call only.
class DB_API TextRowReceiver : public RowReceiver {
public:
    virtual void Texts(const std::vector<std::string_view>& texts) = 0;
    TextRowReceiver* AsTexts() override { return this; }
    // A row that a driver has made into values all the same goes on to Texts.
    void Row(const std::vector<Value>& values) override;

private:
    RowTexts row_;
};

}  // namespace db
