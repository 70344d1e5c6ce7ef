/*
 * Builds DDL and catalog queries in SQLite's form, which serve as the defaults that a derived
 * dialect may override. CreateTable is not virtual: it fixes the statement's shape and leaves the
 * column types to the virtual TypeName. Names are checked before they are joined into its text,
 * and default texts are quoted.
 */
#include "db/dialect.h"

#include "db/db_error.h"

namespace db {

namespace {

// Compares ASCII ranges rather than asking the locale, so a byte of a multi-byte character is no
// letter.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns its argument, so the check can stand inside the concatenation; the result lives only as
// long as the name passed in.
const std::string& PlainIdentifier(const std::string& name) {
    if (!IsPlainIdentifier(name)) throw DbError("'" + name + "' is no plain identifier");
    return name;
}

// Doubles each single quote so that the text cannot end the literal early: O'Neil becomes
// 'O''Neil'.
std::string QuotedText(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

bool IsPlainIdentifier(const std::string& name) {
    // The empty test must come first, as it guards name[0]. This line rejects "1a"; the loop
    // rejects "a-b".
    bool plain = !name.empty() && IsLetter(name[0]);
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c)) plain = false;
    return plain;
}

// A table t with one varchar column a of length 10, not null and the key, gives "create table t (a
// varchar(10) not null, primary key (a))".
std::string Dialect::CreateTable(const TableDef& table) const {
    std::string sql = "create table " + PlainIdentifier(table.name) + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDef& column = table.columns[i];
        sql += (i ? ", " : "") + PlainIdentifier(column.name) + " " + TypeName(column);
        if (!column.defaultText.empty()) sql += " default " + QuotedText(column.defaultText);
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

// In a like pattern a bare underscore matches any character; escaped, it excludes only names that
// really begin with "sqlite_".
std::string Dialect::TablesDictionary() const {
    return "select upper(name) as table_name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'";
}

std::string Dialect::ColumnsDictionary() const {
    // SQLite numbers columns from 0 in cid, while colno counts from 1.
    return "select upper(m.name) as tname, upper(p.name) as cname, p.cid + 1 as colno "
           "from sqlite_master m join pragma_table_info(m.name) p "
           "where m.type = 'table' and m.name not like 'sqlite\\_%' escape '\\'";
}

std::string Dialect::RelationExists() const {
    return "select 1 from sqlite_master where type in ('table', 'view') and lower(name) = lower(:name)";
}

std::string Dialect::IndexExists() const {
    return "select 1 from sqlite_master where type = 'index' and lower(name) = lower(:name)";
}

// SQLite keeps every table in its one file.
std::string Dialect::TablespacesDictionary() const { return "select cast(null as text) as name where 0 = 1"; }

// SQLite has no truncate; a delete without a condition empties the table as fast.
std::string Dialect::TruncateTable(const std::string& table) const { return "delete from " + table; }

std::string Dialect::TypeName(const ColumnDef& column) const {
    switch (column.type) {
    case ColumnType::Varchar:
        return "varchar(" + std::to_string(column.length) + ")";
    case ColumnType::Char:
        return "char(" + std::to_string(column.length) + ")";
    // Leaves the switch for the return below, which also gives every path a result; length 10 and
    // scale 2 make "numeric(10,2)".
    case ColumnType::Numeric:
        break;
    }
    return "numeric(" + std::to_string(column.length) + "," + std::to_string(column.scale) + ")";
}

}  // namespace db
