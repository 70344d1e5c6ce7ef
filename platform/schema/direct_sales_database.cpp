#include "direct_sales_database.h"

#include <algorithm>

#include "db/ascii_case.h"
#include "db/dialect.h"
#include "local_interface_tables.h"

namespace schema {

namespace {

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& listed) { return db::EqualsIgnoreCase(listed, name); });
}

// The source tables have the columns of the local copies, limited as their engine counts
// (no layout of theirs is registered), without the local unique indexes.
db::TableDef SourceTable(LocalTableKind kind, const std::string& name) { return LocalInterfaceTable(kind, name).table; }

db::TableDef SendTable(const DirectSalesStructure& structure) {
    db::TableDef table = SourceTable(LocalTableKind::SmsSend, "TSMSSEND");
    std::vector<db::ColumnDef> columns;
    for (db::ColumnDef column : table.columns) {
        column.name = db::ToUpperAscii(column.name);
        if (!Listed(structure.missingSendColumns, column.name)) columns.push_back(std::move(column));
    }
    table.columns = std::move(columns);
    table.primaryKey = {"N_SERIAL"};
    return table;
}

// Oracle's col over this database's own tables, names in upper case as Oracle reports
// them; the TSMSSEND columns the structure names, as a quoted lower-case name stands there.
std::string ColViewSql(db::Connection& connection, const db::TableDef& sendTable,
                       const DirectSalesStructure& structure) {
    std::string lowerCase;
    for (const db::ColumnDef& column : sendTable.columns)
        if (Listed(structure.lowerCaseSendColumns, column.name)) lowerCase += (lowerCase.empty() ? "'" : ", '") + column.name + "'";
    const std::string cname =
        lowerCase.empty() ? "cname" : "case when tname = 'TSMSSEND' and cname in (" + lowerCase + ") then lower(cname) else cname end";
    return "create view col as select tname, " + cname + " as cname, colno from (" +
           connection.dialect().ColumnsDictionary() + ") d";
}

}  // namespace

const std::vector<std::string>& OptionalSendColumns() {
    static const std::vector<std::string> columns = {
        "VC_DICBANKNAME", "C_BANKNO",       "VC_PAYMENTBANKACCO", "VC_DICPAYMENTBANKNAME", "EN_NAV",
        "VC_CONFIRMDATE", "VC_RESERVATIONCODE", "C_IDENTITYTYPE", "VC_IDENTITYNO",         "F_REPAYCAPITAL",
        "F_PAYREALBALANCE", "C_SYSTARTDATE", "C_SYENDDATE",       "F_INTEREST",            "VC_HOPEDATE"};
    return columns;
}

void CreateDirectSalesDatabase(db::Connection& connection, const DirectSalesStructure& structure) {
    const db::Dialect& dialect = connection.dialect();
    const db::TableDef sendTable = SendTable(structure);
    connection.Execute(dialect.CreateTable(sendTable));
    connection.Execute(dialect.CreateTable(SourceTable(LocalTableKind::BusinFlag, "TBUSINFLAG")));
    connection.Execute(dialect.CreateTable(SourceTable(LocalTableKind::Dictionary, "TDICTIONARY")));
    connection.Execute(dialect.CreateTable({"dual", {db::Varchar("dummy", 1)}, {}}));
    connection.Execute("insert into dual (dummy) values ('X')");
    connection.Execute(ColViewSql(connection, sendTable, structure));
}

}  // namespace schema
