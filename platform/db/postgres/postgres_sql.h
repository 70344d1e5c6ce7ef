// A statement text as PostgreSQL takes it: each parameter mark becomes $1, $2, ... in the
// order of the text. A name that stands twice gets a number at each place, bound to the
// same value, so that each place takes the type its context asks for (a number beside a
// number column, a text beside a text column).
#pragma once

#include <string>
#include <vector>

#include "db/statement_text.h"

namespace db {

struct PostgresStatementText {
    std::string sql;
    std::vector<size_t> positions;   // index i is $(i+1): the position of its value
};

PostgresStatementText ToPostgresParameters(const StatementText& text);

}  // namespace db
