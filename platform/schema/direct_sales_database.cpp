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

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The source tables have the columns of the local copies, limited as their engine counts,
// without the local unique indexes.
db::TableDef SourceTable(LocalTableKind kind, const std::string& name) {
    db::TableDef table = LocalInterfaceTable(kind, name).table;
    table.oracleLimits = false;
    return table;
}

db::TableDef SendTable(const DirectSalesStructure& structure) {
    db::TableDef table = SourceTable(LocalTableKind::SmsSend, "TSMSSEND");
    std::vector<db::ColumnDef> columns;
    for (db::ColumnDef column : table.columns) {
        column.name = db::ToUpperAscii(column.name);
        if (Listed(structure.missingSendColumns, column.name)) continue;
        if (Listed(structure.lowerCaseSendColumns, column.name)) column.name = LowerAscii(column.name);
        columns.push_back(std::move(column));
    }
    table.columns = std::move(columns);
    table.primaryKey = {"N_SERIAL"};
    return table;
}

bool OnPostgres(const db::Connection& connection) {
    const std::string text = db::ToUpperAscii(connection.ConnectionString());
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find(';', start), text.size());
        std::string entry = text.substr(start, end - start);
        std::erase(entry, ' ');
        if (entry.starts_with("PROVIDER=")) return entry == "PROVIDER=POSTGRESQL";
        start = end + 1;
    }
    return false;
}

// Oracle's col over the tables and views of this database's own schema.
std::string ColViewSql(const db::Connection& connection) {
    if (OnPostgres(connection))
        return "create view col as select c.relname::text as tname, a.attnum as colno, a.attname::text as cname "
               "from pg_class c join pg_attribute a on a.attrelid = c.oid "
               "where c.relnamespace = current_schema()::regnamespace and c.relkind in ('r', 'v') "
               "and a.attnum > 0 and not a.attisdropped";
    return "create view col as select m.name as tname, p.cid + 1 as colno, p.name as cname "
           "from sqlite_master m, pragma_table_info(m.name) p where m.type in ('table', 'view')";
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
    connection.Execute(dialect.CreateTable(SendTable(structure)));
    connection.Execute(dialect.CreateTable(SourceTable(LocalTableKind::BusinFlag, "TBUSINFLAG")));
    connection.Execute(dialect.CreateTable(SourceTable(LocalTableKind::Dictionary, "TDICTIONARY")));
    connection.Execute(dialect.CreateTable({"dual", {db::Varchar("dummy", 1)}, {}}));
    connection.Execute("insert into dual (dummy) values ('X')");
    connection.Execute(ColViewSql(connection));
}

}  // namespace schema
