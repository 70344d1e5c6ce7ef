/*
 * Keeps a copy of a result's rows with one current row and reports changes of data or position.
 * First, Next and MoveTo go through Move, which calls BeforeScroll, changes the position, tells
 * the listener and then calls AfterScroll. SetData starts at the first row without BeforeScroll.
 * Disabling controls silences the listener only; the scroll callbacks still run.
 */
#include "client_data_set.h"

#include "db/ascii_case.h"
#include "db/db_error.h"

void TClientDataSet::SetData(db::Rows rows) {
    fields_ = rows.Columns();
    values_.clear();
    values_.reserve(rows.Count());
    for (size_t i = 0; i < rows.Count(); ++i) values_.push_back(rows.Row(i));
    current_ = 0;
    eof_ = false;
    active_ = true;
    Notify(Change::Data, -1);
    if (!IsEmpty() && AfterScroll) AfterScroll();
}

void TClientDataSet::First() { Move(0, false); }

// On the last row the position stays and only eof is set, with the callbacks running once more: of
// 3 rows, row 2 remains current.
void TClientDataSet::Next() {
    if (IsEmpty()) return;
    const bool last = current_ + 1 >= RecordCount();
    Move(last ? current_ : current_ + 1, last);
}

void TClientDataSet::MoveTo(int record) {
    // Moving to the current row does nothing unless eof is set; then the move clears it.
    if (record < 0 || record >= RecordCount() || (record == current_ && !eof_)) return;
    Move(record, false);
}

void TClientDataSet::Move(int record, bool eof) {
    if (IsEmpty()) return;
    if (BeforeScroll) BeforeScroll();
    current_ = record;
    eof_ = eof;
    Notify(Change::Scroll, current_);
    if (AfterScroll) AfterScroll();
}

size_t TClientDataSet::FieldIndex(const std::string& name) const {
    if (IsEmpty()) throw db::DbError("没有当前记录");
    for (size_t i = 0; i < fields_.size(); ++i)
        if (db::EqualsIgnoreCase(fields_[i], name)) return i;
    throw db::DbError("Field '" + name + "' not found");
}

const db::Value& TClientDataSet::FieldByName(const std::string& name) const {
    return values_[size_t(current_)][FieldIndex(name)];
}

const db::Value& TClientDataSet::FieldValue(int record, const std::string& name) const {
    // at() throws for a record out of range, a negative one included, since the cast makes it
    // huge.
    return values_.at(size_t(record))[FieldIndex(name)];
}

void TClientDataSet::SetFieldValue(const std::string& name, db::Value value) {
    values_[size_t(current_)][FieldIndex(name)] = std::move(value);
    Notify(Change::Record, current_);
}

void TClientDataSet::EnableControls() {
    // Only the call that ends the outermost disable reports, with one Data change for whatever was
    // held back; a surplus call is ignored.
    if (disabled_ > 0 && --disabled_ == 0) Notify(Change::Data, -1);
}

void TClientDataSet::Notify(Change change, int record) const {
    if (disabled_ == 0 && listener_) listener_(change, record);
}
