// The layouts of the tables whose column limits this layer checks before a row is written
// (the schema registers them: the template tables, the tables the generation writes, and
// each local interface table under the name it is made or filled with). Every write of
// given values to a registered table is checked, on every connection and every path
// (statement_limits.h, bulk_insert.h): each value must fit its column (column_limits.h),
// or the write fails with the Oracle message before it reaches the engine, so both engines
// refuse the same values and the tables need no check constraint. One registry per
// process: a name, letter case ignored, stands for the layout registered last under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "db/ascii_case.h"
#include "db/db_api.h"
#include "db/dialect.h"

namespace db {

DB_API void RegisterTableLayout(TableDef layout);

// For the layer's own classes: a registered layout with its columns by name.
struct TableLayout {
    TableDef table;
    std::unordered_map<std::string, size_t, CaseInsensitiveHash, CaseInsensitiveEqual> columnIndex;
};

// The layout registered under the name, letter case ignored; null when there is none.
std::shared_ptr<const TableLayout> FindTableLayout(std::string_view name);
// Grows with every registration, so that a statement prepared earlier sees a layout
// registered after it.
uint64_t TableLayoutsVersion();

}  // namespace db
