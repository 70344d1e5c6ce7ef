// The save action: the master template through the platform package and its parameter
// formats, or a sub-template's format macros, WeChat macro list, properties and parameters.
#include "cust_level.h"
#include "macro_tree_node.h"
#include "record_list_item.h"
#include "shared/service_log.h"
#include "shared/text_trim.h"
#include "task_tree_node.h"
#include "ui/message_box.h"
#include "velto_task_form.h"

namespace {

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

// While the rows of a parameter grid are written: the display suspended and the scroll
// handlers detached; afterwards the remembered row, the display and the handlers are back,
// on every way out.
class ParamRowsWalk {
public:
    explicit ParamRowsWalk(TClientDataSet& rows)
        : rows_(rows), remembered_(rows.RecNo()), before_(std::move(rows.BeforeScroll)),
          after_(std::move(rows.AfterScroll)) {
        rows_.DisableControls();
        rows_.BeforeScroll = nullptr;
        rows_.AfterScroll = nullptr;
        rows_.First();
    }
    ~ParamRowsWalk() {
        if (remembered_ >= 0) rows_.MoveTo(remembered_);
        rows_.EnableControls();
        rows_.BeforeScroll = std::move(before_);
        rows_.AfterScroll = std::move(after_);
    }
    ParamRowsWalk(const ParamRowsWalk&) = delete;
    ParamRowsWalk& operator=(const ParamRowsWalk&) = delete;

private:
    TClientDataSet& rows_;
    int remembered_;
    std::function<void()> before_;
    std::function<void()> after_;
};

constexpr char kMasterParamSql[] =
    "update tsms_task_datafmt set c_format = :c_format where l_serial = :l_serial and l_smsid = :l_smsid";
constexpr char kFormatMacroSql[] =
    "update tsms_taskmacrods set c_content = :c_content where c_type = '2' and c_macro = :c_macro and l_serial = "
    ":l_serial and l_taskid = :l_taskid";
constexpr char kSubTemplateSql[] =
    "update tsms_taskds set c_content = :c_content, l_limmitdate = :l_limmitdate, l_limmittimes = :l_limmittimes, "
    "l_limmittimee = :l_limmittimee, c_mediatype = :c_mediatype, c_checkwait = :c_checkwait, c_wxtaskid = "
    ":c_wxtaskid, c_wxtopcolor = :c_wxtopcolor, c_wxurl = :c_wxurl, c_wxcontent = :c_wxcontent, c_wxsmscontent = "
    ":c_wxsmscontent, c_sendmodel = :c_sendmodel, c_pipe = :c_pipe where l_smsid = :l_smsid";
constexpr char kSubParamSql[] =
    "update tsms_taskparamds set c_value = :c_value where l_serial = :l_serial and l_taskid = :l_taskid";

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

bool TfrmVeltoTask::SaveMasterTask(TSmsTask& master) {
    master.c_describe = edtDSTaskName->text().toStdString();
    master.c_canorder = cbFundCustOrder->isChecked();
    master.c_ucanorder = cbUnregisterOrder->isChecked();
    master.c_connecterOrder = cbConnectorOrder->isChecked();
    master.c_channelOrder = cbChannelOrder->isChecked();
    master.c_meidaOrder = cbMediaOrder->isChecked();
    master.c_providerOrder = cbProviderOrder->isChecked();
    master.c_customerlevel = TickedLevels(lbCustomerLevel);
    master.c_ucustomerlevel = TickedLevels(lbUCustomerLevel);
    const int from = cbCanOrderFrom->currentIndex();
    master.c_canorderfrom = std::to_string(from < 0 ? 3 : from);
    const TDepart* depart = cmbDepart->currentIndex() > 0 ? Depart(cmbDepart->currentIndex()) : nullptr;
    master.l_depart = depart ? depart->L_SERIAL : 0;

    try {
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
        if (spShared->ParamValue("p_success").AsInteger() != 1) {
            const std::string text = "保存直销模板属性出错: " + spShared->ParamValue("p_errorinfo").AsString();
            servicelog::LogToFile(Log(), text);
            PromptBox(text, ui::Icon::Error);
            return false;
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("保存直销模板属性出错: ") + e.what();
        servicelog::LogToFile(Log(), text);
        PromptBox(text, ui::Icon::Error);
        return false;
    }

    cdsDSTaskParameterBeforeScroll();
    {
        ParamRowsWalk walk(cdsDSTaskParameter);
        try {
            for (; !cdsDSTaskParameter.Eof(); cdsDSTaskParameter.Next())
                ExecShared(kMasterParamSql, {{"c_format", cdsDSTaskParameter.FieldByName("c_format").AsString()},
                                             {"l_serial", cdsDSTaskParameter.FieldByName("l_serial").AsInteger()},
                                             {"l_smsid", cdsDSTaskParameter.FieldByName("l_smsid").AsInteger()}});
        } catch (const std::exception& e) {
            const std::string text = std::string("保存直销模板参数出错: ") + e.what();
            servicelog::LogToFile(Log(), text);
            servicelog::LogToFile(Log(), kMasterParamSql);
            PromptBox(text, ui::Icon::Error);
            return false;
        }
    }
    PromptBox("保存成功！", ui::Icon::Information);
    return true;
}

bool TfrmVeltoTask::SaveSubTask(TVeltoTask& task) {
    if (task.IsCategory()) return false;
    if (!cbMediaType_dx->isChecked() && !(cbMediaType_wx->isChecked() && !cbMediaType_wx->isHidden())) {
        const std::string text = "保存直销子模板属性失败，[消息类型]必须选择！";
        servicelog::LogToFile(Log(), text);
        PromptBox(text, ui::Icon::Warning);
        if (pcTask->currentWidget() != tsProperty) pcTask->setCurrentWidget(tsProperty);
        return false;
    }

    for (QTreeWidgetItemIterator it(tvmacro); *it; ++it) {
        const MacroTreeNode* node = MacroTreeNode::Of(*it);
        if (*it == tvmacro->topLevelItem(0) || !node || !node->IsFormatMacro()) continue;
        const TDsMacroItem* item = node->MacroItem();
        try {
            ExecShared(kFormatMacroSql, {{"c_content", item->c_content},
                                         {"c_macro", item->c_macro},
                                         {"l_serial", item->l_serial},
                                         {"l_taskid", item->l_taskid}});
        } catch (const std::exception& e) {
            servicelog::LogToFile(Log(), std::string("保存直销子模板格式化宏出错: ") + e.what());
            PromptBox(std::string("保存直销子模板格式化宏出错: ") + e.what() + "；ssql为：" + kFormatMacroSql,
                      ui::Icon::Error);
            return false;
        }
    }

    if (!SaveWxMacros()) return false;

    const bool sms = cbMediaType_dx->isChecked();
    const bool weChat = cbMediaType_wx->isChecked();
    task.l_limmitdate = cbUseLimitDate->isChecked() ? IntegerOf(edtSendLimitDate) : 0;
    const bool limitTime = cbUseLimitTime->isChecked();
    task.l_limmittimes = limitTime ? IntegerOf(edtSendLimitTimeHS) * 60 + IntegerOf(edtSendLimitTimeMS) : 0;
    task.l_limmittimee = limitTime ? IntegerOf(edtSendLimitTimeHE) * 60 + IntegerOf(edtSendLimitTimeME) : 1439;
    if (const MacroTreeNode* root = MacroTreeNode::Of(tvmacro->topLevelItem(0)); root && root->VeltoTask())
        task.c_content = root->VeltoTask()->c_content;
    task.c_pipe = SelectedPipes();
    task.c_checkwait = cbCheckwait->isChecked() ? "1" : "0";
    task.c_mediatype = std::string(sms ? "0," : "") + (weChat ? "1," : "");
    task.c_wxtaskid = Trimmed(edtWxtaskid->text());
    task.c_wxtopcolor = Trimmed(edtWxtopcolor->text());
    task.c_wxurl = Trimmed(edtWxurl->text());
    task.c_wxcontent = Trimmed(edtWxMarco->toPlainText());
    task.c_wxsmscontent = Trimmed(redtTaskContentWX->toPlainText());
    task.c_sendmodel = sms && weChat ? cmbSendModel->currentIndex() : 0;

    try {
        ExecShared(kSubTemplateSql, {{"c_content", task.c_content},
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
                                     {"l_smsid", task.l_smsid}});
    } catch (const std::exception& e) {
        const std::string text = std::string("保存直销子模板属性出错: ") + e.what();
        servicelog::LogToFile(Log(), text);
        PromptBox(text, ui::Icon::Error);
        return false;
    }

    cdsParamBeforeScroll();
    {
        ParamRowsWalk walk(cdsParam);
        try {
            for (; !cdsParam.Eof(); cdsParam.Next())
                ExecShared(kSubParamSql, {{"c_value", cdsParam.FieldByName("c_value").AsString()},
                                          {"l_serial", cdsParam.FieldByName("l_serial").AsInteger()},
                                          {"l_taskid", cdsParam.FieldByName("l_taskid").AsInteger()}});
        } catch (const std::exception& e) {
            const std::string text = std::string("保存直销子模板参数出错: ") + e.what();
            servicelog::LogToFile(Log(), text);
            PromptBox(text + "\n" + kSubParamSql, ui::Icon::Error);
            return false;
        }
    }
    PromptBox("保存成功！", ui::Icon::Information);
    return true;
}
