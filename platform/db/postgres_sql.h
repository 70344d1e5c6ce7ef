// A statement text with parameters ":name" as PostgreSQL takes it: each distinct name
// (letter case ignored) becomes $1, $2, ... in the order of its first appearance, so a
// name given twice is bound once. Literals, quoted names, comments, dollar-quoted bodies
// and "::" casts stay as they stand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

struct PostgresStatementText {
    std::string sql;
    std::vector<std::string> parameterNames;   // index i is $(i+1)
};

PostgresStatementText ToPostgresParameters(std::string_view sql);

}  // namespace db
