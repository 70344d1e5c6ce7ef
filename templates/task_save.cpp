// The save action: the master template through the platform package and its parameter
// formats, or a sub-template's format macros, WeChat macro list, properties and parameters.
// A save is all or nothing: every check that reads only the window runs first, the
// column widths included, then all its statements run in one transaction.
#include "db/ascii_case.h"
#include "db/column_limits.h"
#include "schema/template_tables.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "shared/text/text_trim.h"
#include "task_tree_node.h"
#include "templates/controls/record_list_item.h"
#include "templates/model/cust_level.h"
#include "ui/message_box.h"
#include "velto_task_form.h"

using templates::EditedField;
using templates::SaveStatement;
using templates::SaveStatements;
using templates::TableValues;

namespace {

constexpr char kSubTemplateRefused[] = "保存直销子模板属性失败，";
constexpr char kMasterRefused[] = "保存直销模板属性失败，";
constexpr char kRowGone[] = "记录已不存在，请刷新后重试";

void PromptBox(const std::string& text, ui::Icon icon) { ui::ShowMessage(text, "提示", ui::Buttons::Ok, icon); }

// Each ticked level's number followed by ",".
std::string TickedLevels(const QListWidget* list) {
    std::string levels;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            if (const TCustLevel* level = RecordListItem<TCustLevel>::Of(list->item(i)))
                levels += level->c_levelno + ",";
    return levels;
}

std::string Trimmed(const QString& text) { return velto::TrimBlanksAndControls(text.toStdString()); }

// The trimmed text as a decimal integer; 0 when it is none.
int32_t IntegerOf(const ui::TFlatEdit* edit) {
    const std::string text = Trimmed(edit->text());
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok, 10);
    return ok ? value : 0;
}

bool Is(const std::string& column, const char* name) { return db::EqualsIgnoreCase(column, name); }

constexpr char kSubTemplateSql[] =
    "update tsms_taskds set c_content = :c_content, l_limmitdate = :l_limmitdate, l_limmittimes = :l_limmittimes, "
    "l_limmittimee = :l_limmittimee, c_mediatype = :c_mediatype, c_checkwait = :c_checkwait, c_wxtaskid = "
    ":c_wxtaskid, c_wxtopcolor = :c_wxtopcolor, c_wxurl = :c_wxurl, c_wxcontent = :c_wxcontent, c_wxsmscontent = "
    ":c_wxsmscontent, c_sendmodel = :c_sendmodel, c_pipe = :c_pipe where l_smsid = :l_smsid";

}  // namespace

std::string TfrmVeltoTask::BoolToFlag(bool value) { return value ? "1" : "0"; }

void TfrmVeltoTask::actSaveExecute() {
    QTreeWidgetItem* selected = tvVeltoTask->currentItem();
    if (!selected) {
        PromptBox("请先选择模板再试！", ui::Icon::Information);
        return;
    }
    SaveTask(selected);
}

bool TfrmVeltoTask::SaveTask(QTreeWidgetItem* node) {
    const TaskTreeNode* taskNode = TaskTreeNode::Of(node);
    if (!taskNode) return true;
    if (TSmsTask* master = taskNode->SmsTask()) return SaveMasterTask(*master);
    return SaveSubTask(*taskNode->VeltoTask());
}

// ---- master template --------------------------------------------------------------------

bool TfrmVeltoTask::SaveMasterTask(TSmsTask& master) {
    TSmsTask edited = master;
    FillMasterTask(edited);
    if (!params_->cdsDSTaskParameterBeforeScroll()) return false;
    const SaveStatements formats = params_->MasterParamStatements();
    if (RefuseTooLong(MasterTaskValues(edited), kMasterRefused) || RefuseTooLong(formats, kMasterRefused))
        return false;

    // The record takes the values once they are stored.
    if (!RunInTransaction(
            [&] { return MasterRowStored(edited.l_smsid) && CallSaveDsTask(edited) && RunStatements(formats); },
            "保存直销模板属性出错: "))
        return false;
    master = edited;
    return true;
}

// The customer levels, the department and the name are kept as loaded unless the operator
// changed them: a level or department the lists no longer offer stays.
void TfrmVeltoTask::FillMasterTask(TSmsTask& master) const {
    Edits.Take("c_describe", master.c_describe, [this] { return edtDSTaskName->text().toStdString(); });
    master.c_canorder = cbFundCustOrder->isChecked();
    master.c_ucanorder = cbUnregisterOrder->isChecked();
    master.c_connecterOrder = cbConnectorOrder->isChecked();
    master.c_channelOrder = cbChannelOrder->isChecked();
    master.c_meidaOrder = cbMediaOrder->isChecked();
    master.c_providerOrder = cbProviderOrder->isChecked();
    Edits.Take("c_customerlevel", master.c_customerlevel, [this] { return TickedLevels(lbCustomerLevel); });
    Edits.Take("c_ucustomerlevel", master.c_ucustomerlevel, [this] { return TickedLevels(lbUCustomerLevel); });
    const int from = cbCanOrderFrom->currentIndex();
    master.c_canorderfrom = std::to_string(from < 0 ? 3 : from);
    Edits.Take("l_depart", master.l_depart, [this] {
        const TDepart* depart = cmbDepart->currentIndex() > 0 ? Depart(cmbDepart->currentIndex()) : nullptr;
        return depart ? depart->L_SERIAL : 0;
    });
}

// What the package stores of the master's properties, under the columns of tsms_task.
TableValues TfrmVeltoTask::MasterTaskValues(const TSmsTask& master) {
    return {"tsms_task",
            {{"c_describe", master.c_describe},
             {"c_customerlevel", master.c_customerlevel},
             {"c_ucustomerlevel", master.c_ucustomerlevel},
             {"c_canorderfrom", master.c_canorderfrom},
             {"l_depart", master.l_depart}},
            [this](const std::string& column) -> EditedField {
                const auto onPage = [this](QWidget* focus) {
                    return [this, focus] { Turner.BringToView(focus, focus); };
                };
                if (Is(column, "c_describe")) return {"模板名称", onPage(edtDSTaskName)};
                if (Is(column, "c_customerlevel")) return {"允许订制的客户级别(基金客户)", onPage(lbCustomerLevel)};
                if (Is(column, "c_ucustomerlevel")) return {"允许订制的客户级别(潜在客户)", onPage(lbUCustomerLevel)};
                return {column, {}};
            }};
}

// The package refuses a master row that is gone in words of its own; the save says it as
// for every other row that another session deleted.
bool TfrmVeltoTask::MasterRowStored(int32_t smsid) {
    qryShared->Close();
    qryShared->SetSQL("select l_smsid from tsms_task where l_smsid = :l_smsid");
    qryShared->SetParam("l_smsid", smsid);
    qryShared->Open();
    const bool stored = qryShared->RecordCount() > 0;
    qryShared->Close();
    if (stored) return true;
    const std::string text = std::string("保存直销模板属性出错: ") + kRowGone;
    servicelog::LogToFile(Log(), text);
    PromptBox(text, ui::Icon::Error);
    return false;
}

// The package's call joins the save's transaction; false when it refused.
bool TfrmVeltoTask::CallSaveDsTask(const TSmsTask& master) {
    using db::ParamDirection;
    using db::ParamType;
    spShared->Close();
    spShared->SetProcedureName("pkg_sms_ds.savedstask");
    spShared->ClearParameters();
    const auto input = [this](const char* name, const std::string& value, int size) {
        spShared->CreateParameter(name, ParamType::String, ParamDirection::Input, size, value);
    };
    spShared->CreateParameter("p_smsid", ParamType::Integer, ParamDirection::Input, 10, master.l_smsid);
    input("p_taskname", master.c_describe, 50);
    input("p_canorder", BoolToFlag(master.c_canorder), 10);
    input("p_ucanorder", BoolToFlag(master.c_ucanorder), 10);
    input("p_ccanOrder", BoolToFlag(master.c_connecterOrder), 10);
    input("p_clcanOrder", BoolToFlag(master.c_channelOrder), 10);
    input("p_pcanOrder", BoolToFlag(master.c_providerOrder), 10);
    input("p_mcanorder", BoolToFlag(master.c_meidaOrder), 10);
    input("p_custLevel", master.c_customerlevel, 500);
    input("p_ucustLevel", master.c_ucustomerlevel, 500);
    input("p_orderfrom", master.c_canorderfrom, 10);
    input("p_usepipe", "", 2000);
    spShared->CreateParameter("p_depart", ParamType::Integer, ParamDirection::Input, 10, master.l_depart);
    spShared->CreateParameter("p_success", ParamType::Integer, ParamDirection::Output, 10, 1);
    // Wide enough for the package's reasons: a narrower output would turn every refusal
    // into a buffer error and lose the reason.
    spShared->CreateParameter("p_errorinfo", ParamType::String, ParamDirection::Output, 500, "");
    spShared->Execute();
    if (spShared->ParamValue("p_success").AsInteger() == 1) return true;
    const std::string text = "保存直销模板属性出错: " + spShared->ParamValue("p_errorinfo").AsString();
    servicelog::LogToFile(Log(), text);
    PromptBox(text, ui::Icon::Error);
    return false;
}

// ---- sub-template -----------------------------------------------------------------------

bool TfrmVeltoTask::SaveSubTask(TVeltoTask& task) {
    if (task.IsCategory()) return false;
    if (!cbMediaType_dx->isChecked() && !(cbMediaType_wx->isChecked() && !cbMediaType_wx->isHidden())) {
        const std::string text = "保存直销子模板属性失败，[消息类型]必须选择！";
        servicelog::LogToFile(Log(), text);
        PromptBox(text, ui::Icon::Warning);
        Turner.BringToView(tsProperty, nullptr);
        return false;
    }
    if (cbMediaType_wx->isChecked() && !wechat_->CheckWxTask()) return false;

    TVeltoTask edited = task;
    FillSubTask(edited);
    if (!params_->cdsParamBeforeScroll()) return false;
    const SaveStatements formatMacros = content_->FormatMacroStatements();
    const SaveStatements rowAndParams = [&] {
        SaveStatements statements{SubTaskStatement(edited)};
        for (SaveStatement& param : params_->SubParamStatements()) statements.push_back(std::move(param));
        return statements;
    }();
    if (RefuseTooLong(formatMacros, kSubTemplateRefused) ||
        RefuseTooLong(wechat_->WxMacroStatements(edited.l_smsid), kSubTemplateRefused) ||
        RefuseTooLong(rowAndParams, kSubTemplateRefused))
        return false;

    if (!RunInTransaction(
            [&] { return RunStatements(formatMacros) && SaveWxMacros() && RunStatements(rowAndParams); },
            "保存直销子模板属性出错: "))
        return false;
    task = edited;
    return true;
}

// Each field the operator changed is taken from its controls; every other one keeps the
// value loaded for it.
void TfrmVeltoTask::FillSubTask(TVeltoTask& task) const {
    const bool sms = cbMediaType_dx->isChecked();
    const bool weChat = cbMediaType_wx->isChecked();
    Edits.Take("l_limmitdate", task.l_limmitdate,
               [this] { return cbUseLimitDate->isChecked() ? IntegerOf(edtSendLimitDate) : 0; });
    const bool limitTime = cbUseLimitTime->isChecked();
    Edits.Take("l_limmittimes", task.l_limmittimes, [&] {
        return limitTime ? IntegerOf(edtSendLimitTimeHS) * 60 + IntegerOf(edtSendLimitTimeMS) : 0;
    });
    Edits.Take("l_limmittimee", task.l_limmittimee, [&] {
        return limitTime ? IntegerOf(edtSendLimitTimeHE) * 60 + IntegerOf(edtSendLimitTimeME) : 1439;
    });
    content_->FillSubTask(task);
    channels_->FillSubTask(task);
    Edits.Take("c_checkwait", task.c_checkwait, [this] { return std::string(cbCheckwait->isChecked() ? "1" : "0"); });
    Edits.Take("c_mediatype", task.c_mediatype, [&] { return std::string(sms ? "0," : "") + (weChat ? "1," : ""); });
    wechat_->FillSubTask(task);
    // A stored strategy the list does not offer stays until the operator chooses one.
    Edits.Take("c_sendmodel", task.c_sendmodel, [&] {
        const int chosen = cmbSendModel->currentIndex();
        return sms && weChat ? (chosen >= 0 ? chosen : task.c_sendmodel) : 0;
    });
}

EditedField TfrmVeltoTask::SubTaskField(const std::string& column) {
    const auto at = [this](QWidget* focus) {
        return [this, focus] { Turner.BringToView(focus, focus); };
    };
    if (Is(column, "c_content"))
        return {"短信模板内容", [this] { content_->ShowMacroNodeText(content_->tvmacro->topLevelItem(0)); }};
    if (Is(column, "c_wxsmscontent"))
        return {"微信生成模板内容", at(content_->redtTaskContentWX)};
    if (Is(column, "c_wxcontent")) return {"微信模板内容", at(wechat_->edtWxMarco)};
    if (Is(column, "c_wxtaskid")) return {"模板ID", at(wechat_->edtWxtaskid)};
    if (Is(column, "c_wxurl")) return {"消息点击超级链接", at(wechat_->edtWxurl)};
    if (Is(column, "c_wxtopcolor")) return {"消息边框颜色", at(wechat_->edtWxtopcolor)};
    if (Is(column, "c_pipe")) return {"发送通道", at(channels_->lbSendPipe)};
    return {column, {}};
}

SaveStatement TfrmVeltoTask::SubTaskStatement(const TVeltoTask& task) {
    return {kSubTemplateSql,
            {"tsms_taskds",
             {{"c_content", task.c_content},
              {"l_limmitdate", task.l_limmitdate},
              {"l_limmittimes", task.l_limmittimes},
              {"l_limmittimee", task.l_limmittimee},
              {"c_mediatype", task.c_mediatype},
              {"c_checkwait", task.c_checkwait},
              {"c_wxtaskid", task.c_wxtaskid},
              {"c_wxtopcolor", task.c_wxtopcolor},
              {"c_wxurl", task.c_wxurl},
              {"c_wxcontent", task.c_wxcontent},
              {"c_wxsmscontent", task.c_wxsmscontent},
              {"c_sendmodel", task.c_sendmodel},
              {"c_pipe", task.c_pipe},
              {"l_smsid", task.l_smsid}},
             [this](const std::string& column) { return SubTaskField(column); }},
            [this](const std::string& error) {
                const std::string text = "保存直销子模板属性出错: " + error;
                servicelog::LogToFile(Log(), text);
                PromptBox(text, ui::Icon::Error);
            },
            true};
}

// ---- shared by both: the column check and the run ---------------------------------------

bool TfrmVeltoTask::RefuseTooLong(const TableValues& values, const std::string& refusedHead) {
    const std::optional<db::ColumnLimitBreach> breach =
        db::FindColumnLimitBreach(schema::TemplateTable(values.table), values.params);
    if (!breach) return false;
    const EditedField field = values.field(breach->column->name);
    const std::string text =
        refusedHead + "[" + field.caption + "]超过" + std::to_string(breach->column->length) + "字节！";
    servicelog::LogToFile(Log(), text);
    PromptBox(text, ui::Icon::Warning);
    if (field.show) field.show();
    return true;
}

bool TfrmVeltoTask::RefuseTooLong(const SaveStatements& statements, const std::string& refusedHead) {
    for (const SaveStatement& statement : statements)
        if (RefuseTooLong(statement.values, refusedHead)) return true;
    return false;
}

// The save's statements in one transaction on the host's connection: a step that fails
// has shown its message and leaves the database as it was; a transaction that cannot begin
// or commit is shown under errorHead.
bool TfrmVeltoTask::RunInTransaction(const std::function<bool()>& statements, const char* errorHead) {
    saveError_.clear();
    bool stored = false;
    try {
        db::Transaction transaction(*velto::HostPlatformConnection(Host));
        if (statements()) {
            transaction.Commit();
            stored = true;
        }
    } catch (const std::exception& e) {
        saveError_ = e.what();
        const std::string text = errorHead + saveError_;
        servicelog::LogToFile(Log(), text);
        PromptBox(text, ui::Icon::Error);
    }
    if (!stored) {
        if (TDBErrorType::IsConnectionLost(saveError_)) ReconnectAfterLostSave();
        return false;
    }
    PromptBox("保存成功！", ui::Icon::Information);
    return true;
}

// The host's connection comes back for the window's next operation; the edits stay in
// the controls for the operator to save again.
void TfrmVeltoTask::ReconnectAfterLostSave() {
    db::Connection* connection = velto::HostPlatformConnection(Host);
    try {
        velto::ReconnectConnection(*connection);
    } catch (const std::exception& e) {
        servicelog::LogToFile(Log(), std::string("与数据库的连接已断开，重新连接失败：") + e.what());
        return;
    }
    const std::string text = "与数据库的连接已断开，已重新连接，请再次保存";
    servicelog::LogToFile(Log(), text);
    PromptBox(text, ui::Icon::Warning);
}

// A failing step reports the database's message; an update that matches no row (another
// session deleted it) is a failure too.
bool TfrmVeltoTask::RunStatements(const SaveStatements& statements) {
    for (const SaveStatement& statement : statements) {
        try {
            if (ExecShared(statement.sql, statement.values.params) == 0 && statement.updatesRow) {
                statement.fail(kRowGone);
                return false;
            }
        } catch (const std::exception& e) {
            saveError_ = e.what();
            statement.fail(saveError_);
            return false;
        }
    }
    return true;
}

bool TfrmVeltoTask::SaveWxMacros() {
    const TVeltoTask* task = SelectedVeltoTask();
    return !task || RunStatements(wechat_->WxMacroStatements(task->l_smsid));
}
