// An in-memory dataset filled from a result set: fields, rows of values and a current row,
// with the scroll events the windows hang their editors on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/db_error.h"
#include "db/rows.h"
#include "db/value.h"

class TClientDataSet {
public:
    enum class Change { Data, Record, Scroll };
    using Listener = std::function<void(Change change, int record)>;

    // Replaces fields and rows; the first row becomes current.
    void SetData(db::Rows rows);
    bool Active() const { return active_; }

    const std::vector<std::string>& Fields() const { return fields_; }
    int RecordCount() const { return int(values_.size()); }
    bool IsEmpty() const { return values_.empty(); }
    const std::vector<db::Value>& Record(int record) const { return values_.at(size_t(record)); }
    // The current row, 0-based; -1 when empty.
    int RecNo() const { return IsEmpty() ? -1 : current_; }
    bool Eof() const { return eof_ || IsEmpty(); }

    void First();
    void Next();
    void MoveTo(int record);

    // The current row's value of a field, letter case ignored; raises db::DbError when
    // there is no current row or no such field.
    const db::Value& FieldByName(const std::string& name) const;
    void SetFieldValue(const std::string& name, db::Value value);
    // A row's value of a field, whichever row is current.
    const db::Value& FieldValue(int record, const std::string& name) const;

    void DisableControls() { ++disabled_; }
    void EnableControls();

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    std::function<void()> BeforeScroll;
    std::function<void()> AfterScroll;

private:
    void Move(int record, bool eof);
    size_t FieldIndex(const std::string& name) const;
    void Notify(Change change, int record) const;

    std::vector<std::string> fields_;
    std::vector<std::vector<db::Value>> values_;
    int current_ = 0;
    bool eof_ = false;
    bool active_ = false;
    int disabled_ = 0;
    Listener listener_;
};
