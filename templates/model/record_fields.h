// How the template records read a column of the current row: null reads as the empty
// text and as 0 where the column is read as an integer.
#pragma once

#include <cstdint>
#include <string>

#include "db/data_set.h"

namespace templates {

inline std::string TextField(const db::DataSet& row, const std::string& name) {
    return row.FieldByName(name).AsString();
}

inline int32_t IntegerField(const db::DataSet& row, const std::string& name) {
    return static_cast<int32_t>(row.FieldByName(name).AsInteger());
}

// The trimmed text is "1".
bool TrimmedFlag(const db::DataSet& row, const std::string& name);
// The text as stored is "1".
inline bool ExactFlag(const db::DataSet& row, const std::string& name) { return TextField(row, name) == "1"; }

}  // namespace templates
