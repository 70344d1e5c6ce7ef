// The template tables of the platform database: the master direct-sales template
// (tsms_task), its sub-templates (tsms_taskds), their SMS macros (tsms_taskmacrods) and
// WeChat macros (TWX_SMSTASKDS_MACRO).
#pragma once

#include <vector>

#include "db/connection.h"
#include "db/dialect.h"

namespace schema {

std::vector<db::TableDef> TemplateTables();

// The master template "DS" and a few enabled sub-templates with SMS and WeChat content.
void InsertDemoTemplates(db::Connection& connection);

}  // namespace schema
