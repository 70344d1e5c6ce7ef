// Table definitions written once for every engine, and the dialect that turns them into
// the engine's DDL. A driver derives its own dialect only where its engine differs.
#pragma once

#include <string>
#include <vector>

#include "db/db_api.h"

namespace db {

enum class ColumnType { Varchar, Numeric, Char };

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Varchar;
    // Of a text: its length in GBK bytes, which the layer checks where the table's layout
    // is registered (table_layouts.h); the DDL gives it as the engine's own length, which
    // never refuses a text of that many bytes. Of a numeric: its digits.
    int length = 0;
    int scale = 0;    // digits after the point of a numeric
    bool notNull = false;
    std::string defaultText;   // a text default; none when empty
};

inline ColumnDef Varchar(std::string name, int length, bool notNull = false) {
    return {std::move(name), ColumnType::Varchar, length, 0, notNull, {}};
}
inline ColumnDef Numeric(std::string name, int precision, int scale = 0, bool notNull = false) {
    return {std::move(name), ColumnType::Numeric, precision, scale, notNull, {}};
}
// Fixed-length text.
inline ColumnDef Char(std::string name, int length, bool notNull = false) {
    return {std::move(name), ColumnType::Char, length, 0, notNull, {}};
}

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> primaryKey;   // column names; none when empty
};

// Letters, digits and underscores, beginning with a letter or an underscore: a name that
// may stand unquoted in a statement.
DB_API bool IsPlainIdentifier(const std::string& name);

class DB_API Dialect {
public:
    virtual ~Dialect() = default;
    // "create table ..." for the definition; names that are no plain identifiers
    // (letters, digits, underscores) raise DbError.
    std::string CreateTable(const TableDef& table) const;

    // Oracle's dictionary over the engine's catalog, names upper-cased as Oracle reports
    // them: a select of table_name, one row per table of the schema, and one of tname,
    // cname and colno, one row per column of those tables.
    virtual std::string TablesDictionary() const;
    virtual std::string ColumnsDictionary() const;
    // A select that returns one row when a table or view named :name (letter case ignored)
    // exists in the schema, and none otherwise: asked before a statement that would fail
    // on a missing table, since an error inside a transaction rolls it all back.
    virtual std::string RelationExists() const;
    // The same for an index named :name; it reads the dictionary and locks no table.
    virtual std::string IndexExists() const;
    // Oracle's v$tablespace: a select of name, one row per tablespace of the database
    // (none where the engine has no tablespaces).
    virtual std::string TablespacesDictionary() const;

    // Statements that store in a database the functions and operators of Oracle that the
    // engine lacks; none where the driver gives them to every session. Running them again
    // changes nothing.
    virtual std::vector<std::string> CompatibilityStatements() const { return {}; }

    // Empties a table (Oracle's "truncate table"); the name must be a plain identifier.
    virtual std::string TruncateTable(const std::string& table) const;

    // For a run of statements that the next run repeats should a power failure undo them:
    // the statements that let this session's commits stop waiting for the disk (a crash of
    // the program loses nothing), and those that make them wait again. On SQLite the
    // relaxed session also lets its log grow ten times as long before it is copied into
    // the database file, which is what waits for the disk there.
    virtual std::vector<std::string> RelaxedCommits() const {
        return {"pragma synchronous = normal", "pragma wal_autocheckpoint = 10000"};
    }
    virtual std::vector<std::string> DurableCommits() const {
        return {"pragma synchronous = full", "pragma wal_autocheckpoint = 1000"};
    }

    // Whether the planner joins a grouped derived table by hashing or merging it. Where it
    // has nested loops only (SQLite), each run materialises and indexes such a table anew,
    // and a lookup per row along an existing index costs less.
    virtual bool HashesDerivedJoins() const { return false; }

protected:
    virtual std::string TypeName(const ColumnDef& column) const;
};

}  // namespace db
