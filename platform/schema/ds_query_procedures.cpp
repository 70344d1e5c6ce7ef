#include "ds_query_procedures.h"

#include "db/db_error.h"
#include "db/dialect.h"
#include "db/oracle_errors.h"
#include "db/procedure_registry.h"
#include "generated_tables.h"
#include "pkg_sms_ds.h"
#include "query_condition.h"
#include "synonym_table.h"

namespace schema {

namespace {

constexpr int kDictionaryTableRow = 3;
// The dictionary key of the identity types.
constexpr int kIdentityTypeKey = 1003;

std::vector<db::ProcedureParamDecl> WhereParameter() {
    return {{"p_where", db::ParamType::String, db::ParamDirection::Input}};
}

std::string SynonymName(db::Connection& connection, int row) {
    db::Rows rows = connection.Select("select trim(c_synonym_name) from tsms_synonym where l_serialno = :serialno",
                                      {{"serialno", row}});
    return rows.Count() ? rows.Row(0)[0].AsString() : std::string();
}

// Whether the table holds the three dictionary columns the identity caption is read from.
bool IsDictionary(db::Connection& connection, const std::string& table) {
    db::Rows rows = connection.Select(
        "select count(*) from col where tname = upper(:tname) and cname in ('L_KEYNO', 'C_KEYVALUE', 'C_CAPTION')",
        {{"tname", table}});
    return rows.Row(0)[0].AsInteger() == 3;
}

std::string IdentityNameExpression(db::Connection& connection) {
    const std::string dictionary = SynonymName(connection, kDictionaryTableRow);
    if (!db::IsPlainIdentifier(dictionary) || !IsDictionary(connection, dictionary)) return "null";
    return "(select max(d.C_CAPTION) from " + dictionary + " d where d.L_KEYNO = " +
           std::to_string(kIdentityTypeKey) + " and d.C_KEYVALUE = t.C_IDENTITYTYPE)";
}

// "yyyymmddhhmmss" as "yyyy-mm-dd hh:mm:ss"; null when the text has another length.
std::string MachineDateExpression() {
    const auto part = [](int from, int count) {
        return "substr(t.VC_MACHINEDATE, " + std::to_string(from) + ", " + std::to_string(count) + ")";
    };
    return "case when length(t.VC_MACHINEDATE) = 14 then " + part(1, 4) + " || '-' || " + part(5, 2) +
           " || '-' || " + part(7, 2) + " || ' ' || " + part(9, 2) + " || ':' || " + part(11, 2) + " || ':' || " +
           part(13, 2) + " end";
}

void GetVeltoData(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    const std::string table = SynonymName(connection, kInterfaceTableRow);
    if (!db::IsPlainIdentifier(table)) throw db::DbError(db::oracle::TableMissing(table));
    const BoundCondition where =
        BindConditions(call.Input("p_where").AsString(), {{"d_createdate", ConditionKind::Date, "q.d_createdate"},
                                                         {"c_createstatus", ConditionKind::Text, "q.c_createstatus"},
                                                         {"n_serial", ConditionKind::Integer, "q.n_serial"}});
    const std::string records = "select t.*, " + IdentityNameExpression(connection) +
                                " as c_identityname, (select max(c.c_createstatus) from " + kCreatedTable +
                                " c where c.n_serial = t.N_SERIAL) as c_createstatus, " + MachineDateExpression() +
                                " as d_createdate from " + table + " t";
    call.SetRows(connection.Select("select * from (" + records + ") q where 1 = 1" + where.sql + " order by q.n_serial",
                                   where.params));
}

void GetDsSendData(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    const BoundCondition where =
        BindConditions(call.Input("p_where").AsString(), {{"d_createdate", ConditionKind::Date, "q.d_createdate"},
                                                         {"n_serial", ConditionKind::Integer, "q.n_serial"}});
    call.SetRows(connection.Select(std::string("select * from ") + kMessageTable + " q where 1 = 1" + where.sql +
                                       " order by q.l_serialno",
                                   where.params));
}

}  // namespace

void RegisterDsQueryProcedures() {
    db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
    registry.RegisterProcedure(kSmsDsPackage, "get_veltodata", WhereParameter(), GetVeltoData);
    registry.RegisterProcedure(kSmsDsPackage, "get_dssenddata", WhereParameter(), GetDsSendData);
}

}  // namespace schema
