// The Oracle functions the platform's statements use and SQLite lacks or writes
// otherwise: nvl(value, default), instr(text, part [, position [, occurrence]]) and
// lengthb(text), the length in bytes of the text in GBK, the platform database's
// character set (a character GBK lacks counts as its replacement "?"), and
// decode(expr, search, result, ... [, default]); as in Oracle, the empty text counts as
// null in all of them. And the aggregate single_row(value) of scalar_subquery.h.
#pragma once

struct sqlite3;

namespace db {

void RegisterSqlFunctions(sqlite3* handle);

}  // namespace db
