#include "local_interface_tables.h"

#include "db/table_layouts.h"

namespace schema {

namespace {

using db::Char;
using db::Numeric;
using db::Varchar;

std::vector<db::ColumnDef> BusinFlagColumns() {
    return {Char("C_FLAG", 1),          Char("C_REQCODE", 3),          Char("C_CFMCODE", 3),
            Char("C_INTERFACEREQCODE", 3), Char("C_INTERFACECFMCODE", 3), Varchar("VC_REQNAME", 20),
            Varchar("VC_CFMNAME", 20)};
}

std::vector<db::ColumnDef> DictionaryColumns() {
    return {Numeric("L_KEYNO", 10, 0, true), Varchar("C_KEYVALUE", 12, true), Varchar("C_CAPTION", 50),
            Char("C_MODIFY", 1), Varchar("C_MEMO", 36)};
}

std::vector<db::ColumnDef> SmsSendColumns() {
    db::ColumnDef sysName = Varchar("C_SYSNAME", 12, true);
    sysName.defaultText = "CENTER";
    return {
        Numeric("N_SERIAL", 10, 0, true), Varchar("C_MOBILE", 24), Varchar("C_CONTENT", 140, true),
        Char("C_STATUS", 1, true), sysName, Char("C_TRUST", 1), Varchar("VC_FUNDACCO", 14),
        Varchar("VC_TRADEACCO", 17), Varchar("VC_REQUESTNO", 24), Char("C_BUSINFLAG", 3),
        Varchar("C_CAPITALMODE", 2), Varchar("VC_FUNDCODE", 6), Char("C_SHARETYPE", 1),
        Numeric("EN_BALANCE", 16, 2), Numeric("EN_SHARE", 16, 2), Numeric("EN_DISCOUNT", 5, 4),
        Varchar("VC_NEWPWD", 20), Varchar("VC_REQUESTDATE", 8), Varchar("VC_REQUESTTIME", 6),
        Varchar("VC_NETNO", 9), Varchar("VC_CENTERNO", 4), Varchar("VC_MACHINEDATE", 14),
        Varchar("VC_ERRORCODE", 4), Varchar("VC_ERRORMSG", 60), Char("C_STATE", 1), Char("C_EXCEEDFLAG", 1),
        Varchar("VC_OTHERFUNDCODE", 6), Char("C_OTHERSHARETYPE", 1), Char("C_DIVIDENDMETHOD", 1),
        Varchar("VC_BEGINDATE", 8), Varchar("VC_FIXDAY", 8), Varchar("VC_CYCLE", 8), Char("C_FUNCTIONNO", 2),
        Varchar("VC_MOBILENO", 24), Varchar("VC_EMAIL", 40), Varchar("VC_BANKNAME", 60),
        Varchar("VC_BANKACCO", 28), Varchar("VC_NAMEINBANK", 60), Varchar("VC_CONFIRMNO", 20),
        Char("C_CONFIRMFLAG", 1), Varchar("VC_ERRORCAUSE", 60), Varchar("VC_ACCONAME", 60),
        Varchar("VC_PHONE", 22), Char("C_CUSTTYPE", 1), Varchar("VC_ORIGINNO", 24), Char("C_ORIGINFLAG", 3),
        Char("C_CYCLEUNIT", 1), Varchar("VC_ENDDATE", 8), Numeric("EN_SCALBALANCE1", 16, 2),
        Numeric("EN_SCALBALANCE2", 16, 2), Numeric("EN_SCALBALANCE3", 16, 2), Char("C_SEX", 1),
        Varchar("VC_SYSDATE", 8), Varchar("VC_TIPIDVALIDATE", 8), Varchar("VC_DICBANKNAME", 50),
        Varchar("C_BANKNO", 8), Varchar("VC_PAYMENTBANKACCO", 28), Varchar("VC_DICPAYMENTBANKNAME", 50),
        Varchar("EN_NAV", 20), Varchar("VC_CONFIRMDATE", 8), Varchar("VC_RESERVATIONCODE", 26),
        Char("C_IDENTITYTYPE", 1), Varchar("VC_IDENTITYNO", 30), Numeric("F_REPAYCAPITAL", 16, 2),
        Numeric("F_PAYREALBALANCE", 16, 2), Varchar("C_SYSTARTDATE", 8), Varchar("C_SYENDDATE", 8),
        Numeric("F_INTEREST", 16, 2), Varchar("vc_hopedate", 8),
    };
}

}  // namespace

bool IsLocalTableKind(int kind) {
    return kind == int(LocalTableKind::BusinFlag) || kind == int(LocalTableKind::SmsSend) ||
           kind == int(LocalTableKind::Dictionary);
}

LocalTableLayout LocalInterfaceTable(LocalTableKind kind, const std::string& tableName) {
    LocalTableLayout layout;
    layout.table.name = tableName;
    switch (kind) {
    case LocalTableKind::BusinFlag:
        layout.table.columns = BusinFlagColumns();
        layout.indexName = "IBUSINFLAG_CODE";
        layout.indexColumns = {"C_REQCODE"};
        break;
    case LocalTableKind::SmsSend:
        layout.table.columns = SmsSendColumns();
        layout.indexName = "ISMSSEND";
        layout.indexColumns = {"C_SYSNAME", "N_SERIAL"};
        layout.serialIndexName = tableName + "_SERIAL";
        break;
    case LocalTableKind::Dictionary:
        layout.table.columns = DictionaryColumns();
        layout.indexName = "IDICTIONARY_ZX";
        layout.indexColumns = {"L_KEYNO", "C_KEYVALUE"};
        break;
    }
    return layout;
}

std::string CreateUniqueIndexSql(const LocalTableLayout& layout) {
    std::string columns;
    for (const std::string& column : layout.indexColumns) columns += (columns.empty() ? "" : ", ") + column;
    return "create unique index " + layout.indexName + " on " + layout.table.name + " (" + columns + ")";
}

std::string DropUniqueIndexSql(const LocalTableLayout& layout) { return "drop index " + layout.indexName; }

std::string CreateSerialIndexSql(const LocalTableLayout& layout) {
    if (layout.serialIndexName.empty()) return {};
    return "create index " + layout.serialIndexName + " on " + layout.table.name + " (N_SERIAL)";
}

void RegisterLocalInterfaceTable(LocalTableKind kind, const std::string& tableName) {
    db::RegisterTableLayout(LocalInterfaceTable(kind, tableName).table);
}

void CreateLocalInterfaceTable(db::Connection& connection, LocalTableKind kind, const std::string& tableName) {
    const LocalTableLayout layout = LocalInterfaceTable(kind, tableName);
    // The DDL checks the name before it reaches any statement.
    connection.Execute(connection.dialect().CreateTable(layout.table));
    RegisterLocalInterfaceTable(kind, tableName);
    connection.Execute(CreateUniqueIndexSql(layout));
    if (const std::string serialIndex = CreateSerialIndexSql(layout); !serialIndex.empty())
        connection.Execute(serialIndex);
}

}  // namespace schema
