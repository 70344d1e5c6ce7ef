#include "package_table.h"

#include "db/ascii_case.h"
#include "db/dialect.h"
#include "platform_schema.h"

namespace schema {

namespace {

constexpr const char* kTable = "tsms_dbpackage";

}  // namespace

db::TableDef PackageTable() {
    return {kTable, {db::Varchar("c_name", 30, true), db::Varchar("c_publisheddate", 20)}, {"c_name"}};
}

bool HoldsPackage(db::Connection& connection, const std::string& package) {
    if (connection.Select(connection.dialect().RelationExists(), {{"name", kTable}}).Count() == 0) return false;
    return connection.Select(std::string("select 1 from ") + kTable + " where c_name = :name",
                             {{"name", db::ToUpperAscii(package)}}).Count() > 0;
}

db::Value PublishedDate(db::Connection& connection, const std::string& package) {
    db::Rows rows = connection.Select(std::string("select c_publisheddate from ") + kTable + " where c_name = :name",
                                      {{"name", db::ToUpperAscii(package)}});
    return rows.Count() ? rows.Row(0)[0] : db::Value();
}

void SetPackageDate(db::Connection& connection, const std::string& package, const std::string& date) {
    const db::Params params = {{"name", db::ToUpperAscii(package)}, {"publisheddate", date}};
    if (connection.Execute(std::string("update ") + kTable + " set c_publisheddate = :publisheddate where c_name = :name", params) == 0)
        connection.Execute(std::string("insert into ") + kTable + " (c_name, c_publisheddate) values (:name, :publisheddate)", params);
}

void DropPackage(db::Connection& connection, const std::string& package) {
    connection.Execute(std::string("delete from ") + kTable + " where c_name = :name", {{"name", db::ToUpperAscii(package)}});
}

}  // namespace schema
