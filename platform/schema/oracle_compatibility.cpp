#include "oracle_compatibility.h"

#include "db/dialect.h"

namespace schema {

void CreateCompatibilityFunctions(db::Connection& connection) {
    for (const std::string& statement : connection.dialect().CompatibilityStatements()) connection.Execute(statement);
}

void CreateDictionaryViews(db::Connection& connection) {
    const db::Dialect& dialect = connection.dialect();
    connection.Execute("create view user_tables as " + dialect.TablesDictionary());
    connection.Execute("create view col as " + dialect.ColumnsDictionary());
    connection.Execute("create view v$tablespace as " + dialect.TablespacesDictionary());
}

}  // namespace schema
