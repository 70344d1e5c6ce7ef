// The template tree and what the property pages show for the selected node.
#include "shared/log/service_log.h"
#include "shared/text/text_trim.h"
#include "task_tree_node.h"
#include "templates/controls/record_list_item.h"
#include "templates/controls/scoped_flag.h"
#include "templates/model/cust_level.h"
#include "templates/model/sub_template_sql.h"
#include "ui/message_box.h"
#include "velto_task_form.h"

namespace {

constexpr char kMasterSql[] = "select * from tsms_task t1 where t1.c_mastertaskcode = 'DS'";

// Nulls sort last, as Oracle orders them.
const std::string kSubTemplateSql = std::string(templates::kSubTemplateSelect) +
                                    "from tsms_taskds t1 order by t1.c_type nulls last,t1.l_smsidmain nulls last,"
                                    "t1.l_smsid";

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Ticks exactly the items whose "," + level + "," occurs in "," + levels.
void TickLevels(QListWidget* list, const std::string& levels) {
    const std::string within = "," + levels;
    for (int i = 0; i < list->count(); ++i)
        if (const TCustLevel* level = RecordListItem<TCustLevel>::Of(list->item(i)))
            list->item(i)->setCheckState(Contains(within, "," + level->c_levelno + ",") ? Qt::Checked : Qt::Unchecked);
}

QString TwoDigits(int value) { return QString::asprintf("%.2d", value); }

void SetTabShown(QTabWidget* pages, QWidget* page, bool shown) { pages->setTabVisible(pages->indexOf(page), shown); }

}  // namespace

void TfrmVeltoTask::LoadTaskTree() {
    tvVeltoTask->clear();
    TServiceLog* log = Host ? Host->ServiceLog : nullptr;
    try {
        qryShared->Close();
        qryShared->SetSQL(kMasterSql);
        qryShared->Open();
        if (qryShared->RecordCount() == 0) {
            ui::ShowMessage("直销模板不存在，请检查数据！", "提示", ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
        for (qryShared->First(); !qryShared->Eof(); qryShared->Next()) {
            std::unique_ptr<TSmsTask> master = TSmsTask::FromRow(*qryShared);
            auto* node = new TaskTreeNode(std::move(master), QString());
            node->setText(0, Q(node->SmsTask()->c_describe));
            node->SetImages(imgTask, 0, 0);
            tvVeltoTask->insertTopLevelItem(0, node);
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("读取直销模板出错: ") + e.what();
        servicelog::LogToFile(log, text);
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    QTreeWidgetItem* parentRoot = tvVeltoTask->topLevelItem(0);
    try {
        qryShared->Close();
        qryShared->SetSQL(kSubTemplateSql);
        qryShared->Open();
        std::string keptType;
        QTreeWidgetItem* category = nullptr;
        for (qryShared->First(); !qryShared->Eof(); qryShared->Next()) {
            const std::string type = qryShared->FieldByName("c_type").AsString();
            if (type != keptType) {
                keptType = type;
                const std::string typeName = qryShared->FieldByName("c_typename").AsString();
                auto* node = new TaskTreeNode(TVeltoTask::Category(type, typeName), Q(typeName));
                node->SetImages(imgTask, 2, 2);
                parentRoot->addChild(node);
                category = node;
            }
            std::unique_ptr<TVeltoTask> task = TVeltoTask::FromRow(*qryShared);
            const bool enabled = task->c_isuse == "1";
            auto* node = new TaskTreeNode(std::move(task), QString());
            node->setText(0, Q(node->VeltoTask()->c_taskname));
            node->SetImages(imgTask, enabled ? 4 : 6, enabled ? 5 : 7);
            // Rows before the first category (no c_type) stand as roots.
            if (category)
                category->addChild(node);
            else
                tvVeltoTask->addTopLevelItem(node);
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("读取直销子模板出错: ") + e.what();
        servicelog::LogToFile(log, text);
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Error);
    }
    parentRoot->setExpanded(true);
}

void TfrmVeltoTask::tvVeltoTaskChange(QTreeWidgetItem* item) {
    const TaskTreeNode* node = TaskTreeNode::Of(item);
    if (!node) return;
    const templates::ScopedFlag ownPages(Turner.TurningFlag());
    // What the pages show now is the record as loaded, no edit.
    Edits.Clear();
    const templates::FieldEdits::Showing showing(Edits);
    if (TVeltoTask* task = node->VeltoTask()) content_->LoadMacroTree(task);
    SetPagesByNode(*node);
    ShowTaskDetail(*node);
    params_->LoadTaskParams(*node);
    SetActivePages(*node);
}

void TfrmVeltoTask::SetPagesByNode(const TaskTreeNode& node) {
    if (const TSmsTask* master = node.SmsTask()) {
        SetTabShown(pcTask, tsProperty, false);
        SetTabShown(pcTask, tsLimmit, false);
        SetTabShown(pcTask, tsTaskProperty, true);
        SetTabShown(pcTask, wechat_->tsWx, false);
        SetTabShown(pcParameter, params_->tsParameter, false);
        SetTabShown(pcParameter, params_->tsTaskParameter, true);
        SetTabShown(pcParameter, wechat_->tsWxMarco, false);
        ShowToolbarItem(tbitemUnuse, master->c_isuse);
        ShowToolbarItem(tbitemIsuse, !master->c_isuse);
        actCopy->setVisible(false);
        actDel->setVisible(false);
        return;
    }
    const TVeltoTask* task = node.VeltoTask();
    const bool subTemplate = !task->IsCategory();
    SetTabShown(pcTask, tsProperty, true);
    SetTabShown(pcTask, tsLimmit, true);
    SetTabShown(pcTask, tsTaskProperty, false);
    SetTabShown(pcTask, wechat_->tsWx, subTemplate);
    SetTabShown(pcParameter, params_->tsParameter, true);
    SetTabShown(pcParameter, params_->tsTaskParameter, false);
    SetTabShown(pcParameter, wechat_->tsWxMarco, subTemplate);
    SetTabShown(content_->pgcContent, content_->tsContent_wx, subTemplate);
    cbMediaType_wx->setVisible(subTemplate);
    if (!subTemplate) {
        lblSendModel->setVisible(false);
        cmbSendModel->setVisible(false);
        actCopy->setVisible(false);
        actDel->setVisible(false);
        return;
    }
    const bool enabled = task->c_isuse == "1";
    ShowToolbarItem(tbitemUnuse, enabled);
    ShowToolbarItem(tbitemIsuse, !enabled);
    const bool mainTemplate = task->c_ismaster == "1";
    actCopy->setVisible(mainTemplate);
    actDel->setVisible(!mainTemplate);
}

void TfrmVeltoTask::ShowTaskDetail(const TaskTreeNode& node) {
    if (const TSmsTask* master = node.SmsTask()) {
        edtDSTaskName->setText(Q(master->c_describe));
        cbFundCustOrder->setChecked(master->c_canorder);
        cbUnregisterOrder->setChecked(master->c_ucanorder);
        cbConnectorOrder->setChecked(master->c_connecterOrder);
        cbChannelOrder->setChecked(master->c_channelOrder);
        cbMediaOrder->setChecked(master->c_meidaOrder);
        cbProviderOrder->setChecked(master->c_providerOrder);
        const std::string& from = master->c_canorderfrom;
        cbCanOrderFrom->setCurrentIndex(from == "0" ? 0 : from == "1" ? 1 : from == "2" ? 2 : 3);
        TickLevels(lbCustomerLevel, master->c_customerlevel);
        TickLevels(lbUCustomerLevel, master->c_ucustomerlevel);
        cmbDepart->setCurrentIndex(0);
        for (int i = 0; i < cmbDepart->count(); ++i)
            if (const TDepart* depart = Depart(i); depart && depart->L_SERIAL == master->l_depart) {
                cmbDepart->setCurrentIndex(i);
                break;
            }
        return;
    }

    const TVeltoTask* task = node.VeltoTask();
    if (task->IsCategory()) {
        content_->ClearContent();
        for (ui::TFlatEdit* edit : {edtTaskName, edtBusinflag, edtFunctionNo, edtStatus, edtTaskId}) edit->clear();
        cbUseLimitDate->setChecked(false);
        cbUseLimitTime->setChecked(false);
        for (ui::TFlatEdit* edit :
             {edtSendLimitDate, edtSendLimitTimeHS, edtSendLimitTimeMS, edtSendLimitTimeHE, edtSendLimitTimeME})
            edit->clear();
        cbMediaType_dx->setChecked(false);
        for (ui::TFlatEdit* edit : {wechat_->edtWxtaskid, wechat_->edtWxurl, wechat_->edtWxtopcolor}) edit->clear();
        wechat_->edtWxMarco->clear();
        cbMediaType_wx->setChecked(false);
        channels_->ClearTicks();
        return;
    }

    edtTaskName->setText(Q(task->c_taskname));
    edtBusinflag->setText(Q(task->c_businflag));
    edtFunctionNo->setText(Q(task->c_functionno));
    edtStatus->setText(task->c_status == "1"   ? QStringLiteral("成功")
                       : task->c_status == "2" ? QStringLiteral("失败")
                                               : QString());
    edtTaskId->setText(QString::number(task->l_smsid));
    {
        // Shown and coloured again, not written back: the record stays as stored.
        const templates::ScopedFlag loading(content_->Loading);
        content_->SetContentText(content_->redtTaskContent, task->c_content);
    }

    cbUseLimitDate->setChecked(task->l_limmitdate > 0);
    edtSendLimitDate->setText(QString::number(task->l_limmitdate));
    cbUseLimitTime->setChecked(task->l_limmittimes > 0 || task->l_limmittimee < 1439);
    edtSendLimitTimeHS->setText(TwoDigits(task->l_limmittimes / 60));
    edtSendLimitTimeMS->setText(TwoDigits(task->l_limmittimes % 60));
    edtSendLimitTimeHE->setText(TwoDigits(task->l_limmittimee / 60));
    edtSendLimitTimeME->setText(TwoDigits(task->l_limmittimee % 60));

    channels_->ShowPipes(task->c_pipe);

    cbMediaType_dx->setChecked(Contains(task->c_mediatype, "0,"));
    cbCheckwait->setChecked(velto::TrimBlanksAndControls(task->c_checkwait) == "1");
    wechat_->LoadWxMacros(task);
    cbMediaType_wx->setChecked(Contains(task->c_mediatype, "1,"));
    wechat_->edtWxtaskid->setText(Q(task->c_wxtaskid));
    wechat_->edtWxtopcolor->setText(Q(task->c_wxtopcolor));
    wechat_->edtWxurl->setText(Q(task->c_wxurl));

    content_->pgcContent->setCurrentWidget(content_->tsContent_wx);
    content_->SetContentText(content_->redtTaskContentWX, task->c_wxsmscontent);
    content_->pgcContent->setCurrentWidget(content_->tsContent_dx);
    pcParameter->setCurrentWidget(wechat_->tsWxMarco);
    wechat_->edtWxMarco->setPlainText(Q(task->c_wxcontent));
    pcParameter->setCurrentWidget(params_->tsParameter);
    cmbSendModel->setCurrentIndex(task->c_sendmodel);
}

void TfrmVeltoTask::SetActivePages(const TaskTreeNode& node) {
    if (node.SmsTask()) {
        pcTask->setCurrentWidget(tsTaskProperty);
        pcParameter->setCurrentWidget(params_->tsTaskParameter);
    } else {
        pcTask->setCurrentWidget(tsProperty);
        content_->pgcContent->setCurrentWidget(content_->tsContent_dx);
        pcParameter->setCurrentWidget(params_->tsParameter);
    }
    UpdateSendModel();
}

void TfrmVeltoTask::UpdateSendModel() {
    const bool sms = cbMediaType_dx->isChecked();
    const bool weChat = cbMediaType_wx->isChecked();
    const bool both = sms && weChat;
    lblSendModel->setVisible(both);
    cmbSendModel->setVisible(both);
    if (!sms && !weChat) return;
    cbCheckwait->setVisible(true);
    cbCheckwait->setText(both  ? QStringLiteral("待发短信/微信需要审核")
                         : sms ? QStringLiteral("待发短信需要审核")
                               : QStringLiteral("待发微信需要审核"));
}

TVeltoTask* TfrmVeltoTask::SelectedVeltoTask() const {
    const TaskTreeNode* node = TaskTreeNode::Of(tvVeltoTask->currentItem());
    return node ? node->VeltoTask() : nullptr;
}
