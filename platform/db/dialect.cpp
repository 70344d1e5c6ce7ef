#include "db/dialect.h"

#include "db/db_error.h"

namespace db {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::string& PlainIdentifier(const std::string& name) {
    bool plain = !name.empty() && IsLetter(name[0]);
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c)) plain = false;
    if (!plain) throw DbError("'" + name + "' is no plain identifier");
    return name;
}

}  // namespace

std::string Dialect::CreateTable(const TableDef& table) const {
    std::string sql = "create table " + PlainIdentifier(table.name) + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef& column = table.columns[i];
        sql += (i ? ", " : "") + PlainIdentifier(column.name) + " " + TypeName(column);
        if (column.notNull) sql += " not null";
    }
    if (!table.primaryKey.empty()) {
        sql += ", primary key (";
        for (size_t i = 0; i < table.primaryKey.size(); ++i)
            sql += (i ? ", " : "") + PlainIdentifier(table.primaryKey[i]);
        sql += ")";
    }
    return sql + ")";
}

std::string Dialect::TypeName(const ColumnDef& column) const {
    switch (column.type) {
    case ColumnType::Varchar:
        return "varchar(" + std::to_string(column.length) + ")";
    case ColumnType::Numeric:
        break;
    }
    return "numeric(" + std::to_string(column.length) + "," + std::to_string(column.scale) + ")";
}

}  // namespace db
