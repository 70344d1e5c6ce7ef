#include "create_velto.h"

#include <ctime>
#include <optional>

#include "db/db_error.h"
#include "db/dialect.h"
#include "ds_serial_watermark.h"
#include "generated_tables.h"
#include "pkg_sms_ds.h"
#include "synonym_table.h"
#include "velto_date_patterns.h"
#include "velto_generation.h"
#include "velto_macros.h"
#include "velto_sub_templates.h"
#include "velto_tested_serials.h"

namespace schema {

namespace {

// The template numbers of the comma-separated list; items that are no integer are left out.
std::string NumberList(const std::string& list) {
    std::string numbers;
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        try {
            const int64_t number = db::Value(list.substr(from, comma - from)).AsInteger();
            numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
        } catch (const db::DbError&) {
            // An empty or foreign item names no template.
        }
        from = comma + 1;
    }
    return numbers;
}

struct InterfaceMapping {
    std::string table;   // empty when row 2 of tsms_synonym names none
    bool copiedHere = false;   // the local table that the engine's copy fills (database mode)
};

// The interface table that row 2 of tsms_synonym names, and whether the copy fills it.
InterfaceMapping InterfaceTable(db::Connection& connection) {
    db::Rows rows = connection.Select(
        "select trim(c_synonym_name), trim(c_type) from tsms_synonym where l_serialno = :serialno",
        {{"serialno", kInterfaceTableRow}});
    if (!rows.Count()) return {};
    return {rows.Row(0)[0].AsString(), rows.Row(0)[1].AsString() == "3"};
}

// The table's columns; false when no such table or view exists.
bool InterfaceColumns(db::Connection& connection, const std::string& table, std::vector<std::string>& columns) {
    if (connection.Select(connection.dialect().RelationExists(), {{"name", table}}).Count() == 0) return false;
    columns = connection.Select("select * from " + table + " where 1 = 0").Columns();
    return true;
}

}  // namespace

void CreateVelto(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    for (const char* count : {"p_dsrecordcount", "p_smscount", "p_wxdsrecordcount", "p_wxsmscount"})
        call.SetOutput(count, 0);
    call.SetOutput("p_errorinfo", "");
    // The missing table is found by the first statement, before anything is written.
    const InterfaceMapping mapping = InterfaceTable(connection);
    const std::string& table = mapping.table;
    std::vector<std::string> columns;
    if (!db::IsPlainIdentifier(table) || !InterfaceColumns(connection, table, columns)) {
        call.SetOutput("p_result", 0);
        call.SetOutput("p_wxresult", 0);
        return;
    }
    call.SetOutput("p_result", 1);
    call.SetOutput("p_wxresult", 1);
    // A database made before the lookup indexes gets them with its next pass.
    CreateMissingGeneratedIndexes(connection);
    const std::time_t now = std::time(nullptr);
    const int64_t settled = SettledSerial(connection);
    if (const std::string numbers = NumberList(call.Input("p_registeddstask").AsString()); !numbers.empty()) {
        const std::vector<TemplateMacro> macros = LoadTemplateMacros(connection);
        const VeltoDatePatterns dates = VeltoDatePatterns::Load(connection);
        VeltoGeneration generation(connection, table, columns, now);
        TestedSerials tested(connection, table, settled, mapping.copiedHere);
        for (const SubTemplate& t : EnabledSubTemplates(connection, numbers)) {
            if (const std::optional<int64_t> above = tested.TestAbove(t))
                generation.Run(t, {FormatMacrosOf(macros, t.smsid), dates.For(t.smsid, macros)}, *above);
            tested.NoteTested(t);
        }
        call.SetOutput("p_dsrecordcount", generation.RecordCount());
        call.SetOutput("p_smscount", generation.SmsCount());
        call.SetOutput("p_wxdsrecordcount", generation.WeChatRecordCount());
        call.SetOutput("p_wxsmscount", generation.WeChatCount());
        call.SetOutput("p_errorinfo", generation.Refusals());
    }
    // After the generation: what it has just taken over counts as seen.
    AdvanceSettledSerial(connection, table, settled, now);
}

std::vector<db::ProcedureParamDecl> CreateVeltoParameters() {
    using db::ParamDirection;
    using db::ParamType;
    return {{"p_user", ParamType::String, ParamDirection::Input},
            {"p_registeddstask", ParamType::String, ParamDirection::Input},
            {"p_dsrecordcount", ParamType::Integer, ParamDirection::Output},
            {"p_smscount", ParamType::Integer, ParamDirection::Output},
            {"p_result", ParamType::Integer, ParamDirection::Output},
            {"p_wxdsrecordcount", ParamType::Integer, ParamDirection::Output},
            {"p_wxsmscount", ParamType::Integer, ParamDirection::Output},
            {"p_wxresult", ParamType::Integer, ParamDirection::Output},
            {"p_errorinfo", ParamType::String, ParamDirection::Output}};
}

void RegisterCreateVelto() {
    db::ProcedureRegistry::Instance().RegisterProcedure(kSmsDsPackage, "createvelto", CreateVeltoParameters(), CreateVelto);
}

}  // namespace schema
