// The local copies of the direct-sales tables on the platform database: the layout of each
// kind (columns, types, defaults, its unique index) under the name it is created with.
// Text lengths are GBK bytes and numbers keep their precision on every engine, as the
// platform database counts them: the database layer checks them from the registered layout.
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "db/dialect.h"
#include "platform_schema.h"

namespace schema {

// The kind numbers the preparation of the local tables uses.
enum class LocalTableKind { BusinFlag = 1, SmsSend = 2, Dictionary = 3 };

// Whether the number is one of the kinds.
SCHEMA_API bool IsLocalTableKind(int kind);

struct LocalTableLayout {
    db::TableDef table;                     // named as asked
    std::string indexName;                  // one per schema: IBUSINFLAG_CODE, ISMSSEND, IDICTIONARY_ZX
    std::vector<std::string> indexColumns;  // in index order
    // The interface table's copy asks for each N_SERIAL before it inserts; this plain index
    // (no key) answers it without reading the table. Empty for the other kinds.
    std::string serialIndexName;
};

// The layout of a kind as a table of the given name; the name is checked when the DDL is made.
SCHEMA_API LocalTableLayout LocalInterfaceTable(LocalTableKind kind, const std::string& tableName);

// "create unique index <index> on <table> (<columns>)".
SCHEMA_API std::string CreateUniqueIndexSql(const LocalTableLayout& layout);

// "drop index <index>": index names are unique in a schema, so this takes the kind's index
// away from whichever local table of the kind carried it.
SCHEMA_API std::string DropUniqueIndexSql(const LocalTableLayout& layout);

// "create index <serial index> on <table> (N_SERIAL)"; empty where the kind has none.
SCHEMA_API std::string CreateSerialIndexSql(const LocalTableLayout& layout);

// Has the database layer check the column limits of the kind on every row written to the
// table of that name in this process (db/table_layouts.h): the tables carry no check.
SCHEMA_API void RegisterLocalInterfaceTable(LocalTableKind kind, const std::string& tableName);

// Creates the table, its unique index and its serial index, and registers its layout.
SCHEMA_API void CreateLocalInterfaceTable(db::Connection& connection, LocalTableKind kind,
                                          const std::string& tableName);

}  // namespace schema
