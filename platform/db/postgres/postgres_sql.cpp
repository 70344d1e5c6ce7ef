/*
 * Rebuilds the statement from the stretches between its parameter marks, putting a numbered
 * placeholder where each mark stood.
 */
#include "db/postgres/postgres_sql.h"

namespace db {

PostgresStatementText ToPostgresParameters(const StatementText& text) {
    PostgresStatementText result;
    const std::string& sql = text.sql();
    result.sql.reserve(sql.size());
    size_t copied = 0;
    for (const ParameterMark& mark : text.Marks()) {
        // Marks must come in text order without overlap, or this length wraps around.
        result.sql.append(sql, copied, mark.offset - copied);
        result.positions.push_back(mark.position);
        result.sql += "$" + std::to_string(result.positions.size());
        copied = mark.offset + mark.length;
    }
    result.sql.append(sql, copied);
    return result;
}

}  // namespace db
