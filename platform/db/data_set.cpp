/*
 * Reads fields of the cursor's current row, with lookup by name resolved to an index first, so an
 * unknown name raises even without a current row.
 */
#include "db/data_set.h"

#include "db/db_error.h"

namespace db {

const Value& DataSet::FieldByName(const std::string& name) const {
    int index = rows_.ColumnIndex(name);
    if (index < 0) throw DbError("Field '" + name + "' not found");
    return Field(size_t(index));
}

const Value& DataSet::Field(size_t index) const {
    // Also true for an inactive set.
    if (Eof()) throw DbError("Either BOF or EOF is True, or the current record has been deleted");
    const std::vector<Value>& row = rows_.Row(pos_);
    if (index >= row.size()) throw DbError("Field index " + std::to_string(index) + " out of range");
    return row[index];
}

}  // namespace db
