// The limits a table layout declares for its columns, checked in this layer before a row
// is written, so that both engines refuse the same values and the database files carry no
// check that calls a function of ours: a text longer than its column's length in GBK bytes,
// and a number with more digits before the point than the column's precision and scale
// leave, refused with the Oracle messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/connection.h"
#include "db/db_api.h"
#include "db/dialect.h"

namespace db {

struct ColumnLimitBreach {
    const ColumnDef* column = nullptr;   // in the layout the check was given
    int64_t actualBytes = 0;             // of a text too long; 0 for a number too large
};

// The breach of one value of a column; none when it fits. Null and the empty text fit.
DB_API std::optional<ColumnLimitBreach> FindColumnLimitBreach(const ColumnDef& column, const Value& value);

// The first value of the row, in the layout's column order, that its column refuses; none
// when every value fits. Values are matched to columns by name, letter case ignored;
// values of no column of the layout are not checked.
DB_API std::optional<ColumnLimitBreach> FindColumnLimitBreach(const TableDef& table, const Params& row);

// "ORA-12899: value too large for column "T"."C" (actual: 250, maximum: 200)" for a text,
// "ORA-01438: value larger than specified precision allowed for this column" for a number.
DB_API std::string ColumnLimitMessage(const std::string& tableName, const ColumnLimitBreach& breach);

// Raises DbError with that message for the first breach, naming the table as the layout does.
DB_API void CheckColumnLimits(const TableDef& table, const Params& row);

}  // namespace db
