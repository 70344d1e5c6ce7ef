// Cursor over the rows an opened statement returned, read field by field by name.
#pragma once

#include <string>

#include "db/db_api.h"
#include "db/rows.h"

namespace db {

class DB_API DataSet {
public:
    bool Active() const { return active_; }
    bool Eof() const { return !active_ || pos_ >= rows_.Count(); }
    void First() { pos_ = 0; }
    void Next() { if (pos_ < rows_.Count()) ++pos_; }
    size_t RecordCount() const { return rows_.Count(); }
    const Rows& AllRows() const { return rows_; }

    bool HasField(const std::string& name) const { return rows_.ColumnIndex(name) >= 0; }
    // The current row's value of a field, name matched without regard to case.
    // An unknown field or no current row raises DbError.
    const Value& FieldByName(const std::string& name) const;
    const Value& Field(size_t index) const;

protected:
    void SetRows(Rows rows) { rows_ = std::move(rows); pos_ = 0; active_ = true; }
    void ClearRows() { rows_ = Rows(); pos_ = 0; active_ = false; }

private:
    Rows rows_;
    size_t pos_ = 0;
    bool active_ = false;
};

}  // namespace db
