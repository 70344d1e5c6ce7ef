#include "pkg_sms_task.h"

#include <map>
#include <string>
#include <vector>

#include "db/insert_sql.h"
#include "db/procedure_registry.h"
#include "package_table.h"

namespace schema {

namespace {

using db::ParamDirection;
using db::ParamType;

// The first column of the only row, as an integer (0 when null).
int64_t Scalar(db::Connection& connection, const std::string& sql) {
    const db::Value value = connection.Select(sql).Row(0)[0];
    return value.IsNull() ? 0 : value.AsInteger();
}

// As the platform's sequence would, a number is never given again while any table still
// holds it: generated messages and records keep pointing at the sub-template they came from.
int64_t NextSmsId(db::Connection& connection) {
    return Scalar(connection,
                  "select max(l_smsid) from (select l_smsid from tsms_task union all select l_smsid from tsms_taskds "
                  "union all select l_smsid from tsms_dscreated union all select l_smsid from tsms_dssendsms) t") +
           1;
}

// Writes the row into the table under the columns of the rows it was read with.
void InsertRow(db::Connection& connection, const std::string& table, const db::Rows& from,
               const std::vector<db::Value>& row) {
    db::Params params;
    for (size_t i = 0; i < from.Columns().size(); ++i) params.push_back({from.Columns()[i], row[i]});
    connection.Execute(db::InsertValuesSql(table, params), params);
}

void Set(const db::Rows& rows, std::vector<db::Value>& row, const char* column, db::Value value) {
    row[size_t(rows.ColumnIndex(column))] = std::move(value);
}

const db::Value& Get(const db::Rows& rows, const std::vector<db::Value>& row, const char* column) {
    return row[size_t(rows.ColumnIndex(column))];
}

void Answer(db::ProcedureCall& call, int success, const std::string& error) {
    call.SetOutput("p_success", success);
    call.SetOutput("p_error", error);
}

std::string Missing(int64_t smsid) { return "直销子模板[" + std::to_string(smsid) + "]不存在"; }

// The macros get numbers of their own; a parent among the copied macros becomes its copy,
// and the first level (the sub-template's own number) the new sub-template.
void CopyMacros(db::Connection& connection, int64_t smsid, int64_t newSmsid) {
    const db::Rows macros = connection.Select("select * from tsms_taskmacrods where l_taskid = :smsid order by l_serial",
                                              {{"smsid", smsid}});
    int64_t next = Scalar(connection, "select max(l_serial) from tsms_taskmacrods") + 1;
    std::map<int64_t, int64_t> serials;
    for (size_t i = 0; i < macros.Count(); ++i) serials[Get(macros, macros.Row(i), "l_serial").AsInteger()] = next++;
    for (size_t i = 0; i < macros.Count(); ++i) {
        std::vector<db::Value> row = macros.Row(i);
        if (const db::Value parent = Get(macros, row, "l_parent"); !parent.IsNull()) {
            const auto copied = serials.find(parent.AsInteger());
            if (parent.AsInteger() == smsid)
                Set(macros, row, "l_parent", newSmsid);
            else if (copied != serials.end())
                Set(macros, row, "l_parent", copied->second);
        }
        Set(macros, row, "l_serial", serials[Get(macros, row, "l_serial").AsInteger()]);
        Set(macros, row, "l_taskid", newSmsid);
        InsertRow(connection, "tsms_taskmacrods", macros, row);
    }
}

// Rows keyed by the sub-template's number, copied under the new number.
void CopyRowsOf(db::Connection& connection, const std::string& table, const char* key, int64_t smsid,
                int64_t newSmsid) {
    const db::Rows rows =
        connection.Select("select * from " + table + " where " + key + " = :smsid", {{"smsid", smsid}});
    for (size_t i = 0; i < rows.Count(); ++i) {
        std::vector<db::Value> row = rows.Row(i);
        Set(rows, row, key, newSmsid);
        InsertRow(connection, table, rows, row);
    }
}

// A copy belongs to the main sub-template of its source and starts disabled, so that it
// makes no messages twice before an operator has changed and enabled it.
void CopyTaskDs(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    call.SetOutput("p_newsmsid", 0);
    const db::Value& source = call.Input("p_smsid");
    if (source.IsNull()) return Answer(call, 0, "没有指定要复制的直销子模板");
    const int64_t smsid = source.AsInteger();
    const db::Rows rows = connection.Select("select * from tsms_taskds where l_smsid = :smsid", {{"smsid", smsid}});
    if (rows.Count() == 0) return Answer(call, 0, Missing(smsid));

    const int64_t newSmsid = NextSmsId(connection);
    std::vector<db::Value> row = rows.Row(0);
    Set(rows, row, "l_smsid", newSmsid);
    if (Get(rows, row, "l_smsidmain").IsNull()) Set(rows, row, "l_smsidmain", smsid);
    Set(rows, row, "c_isuse", "0");
    Set(rows, row, "c_ismaster", "0");
    InsertRow(connection, "tsms_taskds", rows, row);
    CopyMacros(connection, smsid, newSmsid);
    CopyRowsOf(connection, "TWX_SMSTASKDS_MACRO", "L_SMSID", smsid, newSmsid);
    // The sub-template's own parameters; the general ones (L_TASKID 0) already belong to
    // every sub-template.
    CopyRowsOf(connection, "TSMS_TASKPARAMDS", "L_TASKID", smsid, newSmsid);
    call.SetOutput("p_newsmsid", newSmsid);
    Answer(call, 1, "");
}

// Only a copy may go, and only while it is disabled: a main sub-template is what copies
// belong to, and an enabled one is making messages.
void DelTaskDs(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    const db::Value& target = call.Input("p_smsid");
    if (target.IsNull()) return Answer(call, 0, "没有指定要删除的直销子模板");
    const int64_t smsid = target.AsInteger();
    const db::Rows rows = connection.Select(
        "select trim(c_ismaster), trim(c_isuse) from tsms_taskds where l_smsid = :smsid", {{"smsid", smsid}});
    if (rows.Count() == 0) return Answer(call, 0, Missing(smsid));
    if (rows.Row(0)[0].AsString() == "1") return Answer(call, 0, "主直销子模板不能删除，只能删除复制出的子模板");
    if (rows.Row(0)[1].AsString() == "1") return Answer(call, 0, "直销子模板正在启用，请先停用");

    const db::Params params = {{"smsid", smsid}};
    connection.Execute("delete from tsms_taskmacrods where l_taskid = :smsid", params);
    connection.Execute("delete from TWX_SMSTASKDS_MACRO where L_SMSID = :smsid", params);
    connection.Execute("delete from TSMS_TASKPARAMDS where L_TASKID = :smsid", params);
    connection.Execute("delete from tsms_taskds where l_smsid = :smsid", params);
    Answer(call, 1, "");
}

}  // namespace

void RegisterSmsTaskPackage() {
    db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
    registry.RegisterPackage(kSmsTaskPackage, [](db::Connection& connection) {
        return HoldsPackage(connection, kSmsTaskPackage);
    });
    registry.RegisterProcedure(kSmsTaskPackage, "copyTaskDS",
                               {{"p_user", ParamType::String, ParamDirection::Input},
                                {"p_smsid", ParamType::Integer, ParamDirection::Input},
                                {"p_newsmsid", ParamType::Integer, ParamDirection::Output},
                                {"p_success", ParamType::Integer, ParamDirection::Output},
                                {"p_error", ParamType::String, ParamDirection::Output}},
                               CopyTaskDs);
    registry.RegisterProcedure(kSmsTaskPackage, "delTaskDS",
                               {{"p_smsid", ParamType::Integer, ParamDirection::Input},
                                {"p_success", ParamType::Integer, ParamDirection::Output},
                                {"p_error", ParamType::String, ParamDirection::Output}},
                               DelTaskDs);
}

}  // namespace schema
