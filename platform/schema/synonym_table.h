// tsms_synonym: how the three direct-sales tables reach the platform database. Row 1 the
// business-flag table, 2 the SMS interface table, 3 the dictionary table; c_type "1"
// synonym, "2" local table, "3" separate database.
#pragma once

#include <string>

#include "db/connection.h"
#include "db/dialect.h"
#include "platform_schema.h"

namespace schema {

inline constexpr int kInterfaceTableRow = 2;

db::TableDef SynonymTable();

// The three rows a new platform database has: synonyms of the direct-sales tables' own names.
void InsertSynonymRows(db::Connection& connection);

// Maps one row to a name and a type.
SCHEMA_API void SetSynonym(db::Connection& connection, int serialNo, const std::string& name, const std::string& type);

// user_synonyms (synonym_name, table_owner, table_name, db_link): the platform user's
// synonyms as Oracle's dictionary lists them. The engines have no synonyms; the stand-in
// keeps the list only.
db::TableDef UserSynonymsTable();

// Adds a synonym of the platform user to the list; an empty db link is none.
SCHEMA_API void CreateSynonym(db::Connection& connection, const std::string& name, const std::string& owner,
                              const std::string& table, const std::string& dbLink = {});

}  // namespace schema
