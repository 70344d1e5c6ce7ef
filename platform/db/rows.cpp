/*
 * Finds result columns by name and passes rows of values on as texts.
 */
#include "db/rows.h"

#include "db/ascii_case.h"

namespace db {

int Rows::ColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (EqualsIgnoreCase(columns_[i], name)) return int(i);
    return -1;
}

void TextRowReceiver::Row(const std::vector<Value>& values) {
    row_.Resize(values.size());
    // A number's text may lie in rooms[i], so row_ keeps both together.
    for (size_t i = 0; i < values.size(); ++i) row_.texts[i] = values[i].TextIn(row_.rooms[i]);
    Texts(row_.texts);
}

}  // namespace db
