#include "db/postgres/postgres_dialect.h"

#include "db/postgres/postgres_functions.h"

namespace db {

// Unquoted names fold to lower case on PostgreSQL; Oracle reports them in upper case.
std::string PostgresDialect::TablesDictionary() const {
    return "select upper(table_name) as table_name from information_schema.tables "
           "where table_schema = current_schema() and table_type = 'BASE TABLE'";
}

std::string PostgresDialect::ColumnsDictionary() const {
    return "select upper(c.table_name) as tname, upper(c.column_name) as cname, c.ordinal_position as colno "
           "from information_schema.columns c join information_schema.tables t "
           "on t.table_schema = c.table_schema and t.table_name = c.table_name "
           "where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'";
}

std::string PostgresDialect::RelationExists() const {
    return "select 1 from information_schema.tables where table_schema = current_schema() "
           "and lower(table_name) = lower(:name)";
}

std::string PostgresDialect::IndexExists() const {
    return "select 1 from pg_indexes where schemaname = current_schema() and lower(indexname) = lower(:name)";
}

std::string PostgresDialect::TablespacesDictionary() const {
    return "select spcname::text as name from pg_tablespace";
}

std::vector<std::string> PostgresDialect::CompatibilityStatements() const { return PostgresCompatibilityStatements(); }

std::string PostgresDialect::TruncateTable(const std::string& table) const { return "truncate table " + table; }

// Session settings: other sessions keep their commits as they are, and the reset goes back
// to what the server, database or role gives this session.
std::vector<std::string> PostgresDialect::RelaxedCommits() const { return {"set synchronous_commit = off"}; }
std::vector<std::string> PostgresDialect::DurableCommits() const { return {"reset synchronous_commit"}; }

}  // namespace db
