#include "save_ds_task.h"

#include <string>

#include "db/procedure_registry.h"
#include "pkg_sms_ds.h"

namespace schema {

namespace {

using db::ParamDirection;
using db::ParamType;

void Answer(db::ProcedureCall& call, int success, const std::string& error) {
    call.SetOutput("p_success", success);
    call.SetOutput("p_errorinfo", error);
}

bool IsFlag(const db::Value& value) { return value.AsString() == "0" || value.AsString() == "1"; }

// Refuses what would leave the master template unusable: a missing row, no name, an
// ordering flag or an order channel the generation would not understand.
void SaveDsTask(db::ProcedureCall& call) {
    db::Connection& connection = call.connection();
    const db::Value& smsid = call.Input("p_smsid");
    if (smsid.IsNull()) return Answer(call, 0, "没有指定要保存的直销模板");
    const db::Rows found =
        connection.Select("select l_smsid from tsms_task where l_smsid = :smsid", {{"smsid", smsid}});
    if (found.Count() == 0) return Answer(call, 0, "直销模板[" + std::to_string(smsid.AsInteger()) + "]不存在");
    if (call.Input("p_taskname").IsNull()) return Answer(call, 0, "直销模板名称不能为空");
    for (const char* flag : {"p_canorder", "p_ucanorder", "p_ccanOrder", "p_clcanOrder", "p_pcanOrder", "p_mcanorder"})
        if (!IsFlag(call.Input(flag))) return Answer(call, 0, std::string("参数") + flag + "只能为0或1");
    const std::string from = call.Input("p_orderfrom").AsString();
    if (from.size() != 1 || from[0] < '0' || from[0] > '3') return Answer(call, 0, "订制渠道只能为0到3");

    connection.Execute(
        "update tsms_task set c_describe = :taskname, c_canorder = :canorder, c_ucanorder = :ucanorder, "
        "c_connecterOrder = :ccanorder, c_channelOrder = :clcanorder, c_providerOrder = :pcanorder, "
        "c_meidaOrder = :mcanorder, c_customerlevel = :custlevel, c_ucustomerlevel = :ucustlevel, "
        "c_canorderfrom = :orderfrom, l_depart = :depart where l_smsid = :smsid",
        {{"taskname", call.Input("p_taskname")},
         {"canorder", call.Input("p_canorder")},
         {"ucanorder", call.Input("p_ucanorder")},
         {"ccanorder", call.Input("p_ccanOrder")},
         {"clcanorder", call.Input("p_clcanOrder")},
         {"pcanorder", call.Input("p_pcanOrder")},
         {"mcanorder", call.Input("p_mcanorder")},
         {"custlevel", call.Input("p_custLevel")},
         {"ucustlevel", call.Input("p_ucustLevel")},
         {"orderfrom", from},
         {"depart", call.Input("p_depart").IsNull() ? db::Value(0) : call.Input("p_depart")},
         {"smsid", smsid}});
    // The registry of templates by business names the master template too.
    connection.Execute("update tsmsbusinessflag set c_describe = :taskname where l_smsid = :smsid",
                       {{"taskname", call.Input("p_taskname")}, {"smsid", smsid}});
    Answer(call, 1, "");
}

}  // namespace

void RegisterSaveDsTask() {
    std::vector<db::ProcedureParamDecl> params = {{"p_smsid", ParamType::Integer, ParamDirection::Input},
                                                  {"p_taskname", ParamType::String, ParamDirection::Input}};
    for (const char* text : {"p_canorder", "p_ucanorder", "p_ccanOrder", "p_clcanOrder", "p_pcanOrder", "p_mcanorder",
                             "p_custLevel", "p_ucustLevel", "p_orderfrom", "p_usepipe"})
        params.push_back({text, ParamType::String, ParamDirection::Input});
    params.push_back({"p_depart", ParamType::Integer, ParamDirection::Input});
    params.push_back({"p_success", ParamType::Integer, ParamDirection::Output});
    params.push_back({"p_errorinfo", ParamType::String, ParamDirection::Output});
    db::ProcedureRegistry::Instance().RegisterProcedure(kSmsDsPackage, "savedstask", std::move(params), SaveDsTask);
}

}  // namespace schema
