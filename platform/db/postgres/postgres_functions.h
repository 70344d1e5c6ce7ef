// The Oracle functions and comparisons the platform's statements use and PostgreSQL
// lacks or writes otherwise, as statements that store them in a database:
//   nvl(value, default), instr(text, part [, position [, occurrence]]) and lengthb(text),
//   decode(expr, search, result, ... [, default]) on texts,
//   the same as the SQLite driver gives every session (the empty text counts as null);
//   the aggregate single_row(value) of scalar_subquery.h;
//   a text compared with a number by "=" or "<>" ("c_type = 3"), compared as texts, as
//   SQLite compares a text column with a number.
#pragma once

#include <string>
#include <vector>

namespace db {

std::vector<std::string> PostgresCompatibilityStatements();

}  // namespace db
