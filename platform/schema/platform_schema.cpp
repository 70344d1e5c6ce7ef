#include "platform_schema.h"

#include <mutex>
#include <vector>

#include "channel_tables.h"
#include "create_velto.h"
#include "db/dialect.h"
#include "ds_query_procedures.h"
#include "generated_tables.h"
#include "oracle_compatibility.h"
#include "package_table.h"
#include "pkg_sms_ds.h"
#include "pkg_sms_task.h"
#include "rights_tables.h"
#include "save_ds_task.h"
#include "synonym_table.h"
#include "template_tables.h"

namespace schema {

namespace {

std::vector<db::TableDef> PlatformTables() {
    using db::Varchar;
    return {
        {"tsms_parameter", {Varchar("c_item", 50, true), Varchar("c_value", 500)}, {"c_item"}},
        {"tsysparameter",
         {Varchar("c_sysname", 30, true), Varchar("c_class", 30, true), Varchar("c_item", 50, true),
          Varchar("c_value", 500)},
         {"c_sysname", "c_class", "c_item"}},
        // Oracle's one-row table, a real table on every engine.
        {"dual", {Varchar("dummy", 1)}, {}},
        PackageTable(),
        SynonymTable(),
        UserSynonymsTable(),
    };
}

void InsertDemoData(db::Connection& connection) {
    for (const char* item : {"SegmentDBPwd", "DsDataMaxSerialNo"})
        connection.Execute("insert into tsms_parameter (c_item, c_value) values (:item, :value)",
                           {{"item", item}, {"value", "0"}});
    connection.Execute(
        "insert into tsysparameter (c_sysname, c_class, c_item, c_value) values (:sysname, :class, :item, :value)",
        {{"sysname", "MERIDAX"}, {"class", "System"}, {"item", "DirectSaleNo"}, {"value", "1"}});
    InsertDemoTemplates(connection);
    InsertDemoRights(connection);
    InsertDemoChannels(connection);
}

}  // namespace

void RegisterPackages() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterSmsDsPackage();
        RegisterSaveDsTask();
        RegisterCreateVelto();
        RegisterDsQueryProcedures();
        RegisterSmsTaskPackage();
        RegisterTemplateTableLayouts();
        RegisterGeneratedTableLayouts();
    });
}

void CreatePlatformDatabase(db::Connection& connection, bool withDemoData) {
    std::vector<db::TableDef> tables = PlatformTables();
    for (std::vector<db::TableDef> more : {TemplateTables(), GeneratedTables(), RightsTables(), ChannelTables()})
        tables.insert(tables.end(), more.begin(), more.end());
    CreateCompatibilityFunctions(connection);
    for (const db::TableDef& table : tables) connection.Execute(connection.dialect().CreateTable(table));
    CreateMissingGeneratedIndexes(connection);
    CreateDictionaryViews(connection);
    connection.Execute("insert into dual (dummy) values ('X')");
    InsertSynonymRows(connection);
    SetPackageDate(connection, kSmsDsPackage, kSmsDsPublishedDate);
    SetPackageDate(connection, kSmsTaskPackage, kSmsTaskPublishedDate);
    if (withDemoData) InsertDemoData(connection);
}

}  // namespace schema
