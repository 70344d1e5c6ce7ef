// Table definitions written once for every engine, and the dialect that turns them into
// the engine's DDL. A driver derives its own dialect only where its engine differs.
#pragma once

#include <string>
#include <vector>

#include "db_api.h"

namespace db {

enum class ColumnType { Varchar, Numeric };

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Varchar;
    int length = 0;   // characters of a varchar, digits of a numeric
    int scale = 0;    // digits after the point of a numeric
    bool notNull = false;
};

inline ColumnDef Varchar(std::string name, int length, bool notNull = false) {
    return {std::move(name), ColumnType::Varchar, length, 0, notNull};
}
inline ColumnDef Numeric(std::string name, int precision, int scale = 0, bool notNull = false) {
    return {std::move(name), ColumnType::Numeric, precision, scale, notNull};
}

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> primaryKey;   // column names; none when empty
};

class DB_API Dialect {
public:
    virtual ~Dialect() = default;
    // "create table ..." for the definition; names that are no plain identifiers
    // (letters, digits, underscores) raise DbError.
    std::string CreateTable(const TableDef& table) const;

protected:
    virtual std::string TypeName(const ColumnDef& column) const;
};

}  // namespace db
