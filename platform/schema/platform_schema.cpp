#include "platform_schema.h"

#include <mutex>
#include <vector>

#include "db/dialect.h"
#include "package_table.h"
#include "pkg_sms_ds.h"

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
    };
}

void InsertDemoData(db::Connection& connection) {
    for (const char* item : {"SegmentDBPwd", "DsDataMaxSerialNo"})
        connection.Execute("insert into tsms_parameter (c_item, c_value) values (:item, :value)",
                           {{"item", item}, {"value", "0"}});
    connection.Execute(
        "insert into tsysparameter (c_sysname, c_class, c_item, c_value) values (:sysname, :class, :item, :value)",
        {{"sysname", "MERIDAX"}, {"class", "System"}, {"item", "DirectSaleNo"}, {"value", "1"}});
}

}  // namespace

void RegisterPackages() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterSmsDsPackage(); });
}

void CreatePlatformDatabase(db::Connection& connection, bool withDemoData) {
    for (const db::TableDef& table : PlatformTables()) connection.Execute(connection.dialect().CreateTable(table));
    connection.Execute("insert into dual (dummy) values ('X')");
    SetPackageDate(connection, kSmsDsPackage, kSmsDsPublishedDate);
    if (withDemoData) InsertDemoData(connection);
}

}  // namespace schema
