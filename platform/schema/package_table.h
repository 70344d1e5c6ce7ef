// Which stand-in packages a platform database holds, and the published date "yyyymmdd"
// each one answers: the table tsms_dbpackage, one row per package (name upper case).
#pragma once

#include <string>

#include "db/connection.h"
#include "db/dialect.h"

namespace schema {

db::TableDef PackageTable();

// Whether the database holds the package; false also when it has no package table.
bool HoldsPackage(db::Connection& connection, const std::string& package);

// The package's published date; null when the database does not hold it.
db::Value PublishedDate(db::Connection& connection, const std::string& package);

}  // namespace schema
