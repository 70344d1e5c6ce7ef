// The Oracle functions the platform's statements use and SQLite lacks or writes
// otherwise: nvl(value, default) and instr(text, part [, position [, occurrence]]).
// As in Oracle, the empty text counts as null in both.
#pragma once

struct sqlite3;

namespace db {

void RegisterSqlFunctions(sqlite3* handle);

}  // namespace db
