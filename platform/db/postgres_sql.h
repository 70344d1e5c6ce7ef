// A statement text with parameters ":name" as PostgreSQL takes it: each mark becomes $1,
// $2, ... in order. A name that stands twice gets a number at each place, bound to the
// same value, so that each place takes the type its context asks for (a number beside a
// number column, a text beside a text column). Literals, quoted names, comments,
// dollar-quoted bodies and "::" casts stay as they stand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

struct PostgresStatementText {
    std::string sql;
    std::vector<std::string> parameterNames;   // index i is $(i+1), as written
};

PostgresStatementText ToPostgresParameters(std::string_view sql);

}  // namespace db
