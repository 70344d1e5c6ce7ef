// The template tables of the platform database: the master direct-sales template
// (tsms_task), its sub-templates (tsms_taskds), their SMS macros (tsms_taskmacrods) and
// WeChat macros (TWX_SMSTASKDS_MACRO), and the customer levels (tcustomerlevel) and
// departments (TSMS_DEPART) a master template may name, and the parameters of sub-templates
// (TSMS_TASKPARAMDS) and of the master template (tsms_task_datafmt).
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "db/dialect.h"
#include "platform_schema.h"

namespace schema {

std::vector<db::TableDef> TemplateTables();

// The layout of one of the template tables, its name compared with ASCII letter case
// ignored, so that a window can check its values against the columns before it writes
// them; raises std::out_of_range for any other name.
SCHEMA_API const db::TableDef& TemplateTable(const std::string& name);

// Has the database layer check the column limits of the template tables (text lengths in
// GBK bytes, numeric precision) on every row written to them (db/table_layouts.h).
void RegisterTemplateTableLayouts();

// The master template "DS" and a few enabled sub-templates with SMS and WeChat content,
// customer levels of both kinds, two departments in use and parameters of every type.
void InsertDemoTemplates(db::Connection& connection);

}  // namespace schema
