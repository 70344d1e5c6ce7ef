// The platform database as this system needs it: tables, dual, compatibility functions
// and the stand-in stored packages PKG_SMS_DS and pkg_sms_task.
#pragma once

#include <string>

#include "db/connection.h"

#define SCHEMA_API __attribute__((visibility("default")))

namespace schema {

// Registers the stand-in procedures with the database layer, once per process; every
// connection to a platform database can then call them. With them go the layouts of the
// template tables that they and the windows write, and of the tables the generation
// writes, whose column limits the layer checks.
SCHEMA_API void RegisterPackages();

// Creates the platform tables on an empty database (both engines); with demo data, the
// rows a demonstration run needs.
SCHEMA_API void CreatePlatformDatabase(db::Connection& connection, bool withDemoData);

// The published date "yyyymmdd" that a package of this database answers; tests make
// the package older or remove it.
SCHEMA_API void SetPackageDate(db::Connection& connection, const std::string& package,
                               const std::string& date);
SCHEMA_API void DropPackage(db::Connection& connection, const std::string& package);

}  // namespace schema
