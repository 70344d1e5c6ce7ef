// What a database of this system holds beyond its tables, on every engine: the Oracle
// functions and comparisons the engine lacks (instr, nvl, a text compared with a number),
// and the dictionary views user_tables (table_name) and col (tname, cname, colno) over
// the engine's catalog, names in upper case as Oracle reports them, and v$tablespace (name).
#pragma once

#include "db/connection.h"
#include "platform_schema.h"

namespace schema {

// Nothing to store where the driver gives the functions to every session (SQLite);
// running it again changes nothing.
SCHEMA_API void CreateCompatibilityFunctions(db::Connection& connection);

SCHEMA_API void CreateDictionaryViews(db::Connection& connection);

}  // namespace schema
