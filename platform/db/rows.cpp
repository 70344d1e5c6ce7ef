#include "db/rows.h"

#include "db/ascii_case.h"

namespace db {

int Rows::ColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (EqualsIgnoreCase(columns_[i], name)) return int(i);
    return -1;
}

}  // namespace db
