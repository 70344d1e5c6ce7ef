// Enable, disable, copy and delete of the template selected in the tree.
#include "shared/log/service_log.h"
#include "shared/rights/operator_right.h"
#include "task_tree_node.h"
#include "templates/model/sub_template_sql.h"
#include "ui/message_box.h"
#include "ui/sql_wait_cursor.h"
#include "velto_task_form.h"

namespace {

// Switches the selected template on or off, copies a sub-template or deletes one, and brings the
// tree and toolbar into line with the outcome. Each action reads the tree's current item, runs its
// database work, and touches the node only once that work has succeeded; an exception is logged,
// shown and ends the action. Updates go through ExecShared on qryShared, while copy and delete
// call package procedures on spShared. Both objects are reused by the save code, so each use first
// closes what the last one left open.
struct UseSwitch {
    const char* value;           // written to c_isuse
    const char* verb;            // 启用 or 停用
    int image;                   // sub-template node, normal and selected (image + 1)
};

constexpr UseSwitch kEnable{"1", "启用", 4};
constexpr UseSwitch kDisable{"0", "停用", 6};

void SystemBox(const std::string& text, ui::Icon icon) { ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, icon); }

}  // namespace

// Null while the window has no Host, so what callers pass to LogToFile can be null.
TServiceLog* TfrmVeltoTask::Log() const { return Host ? Host->ServiceLog : nullptr; }

// Runs one statement on the shared query and returns ExecSQL's result, which RunStatements
// compares with 0 to detect an update that matched no row. The text is set before the parameters
// are bound by name. Exceptions pass through to the caller, and the text stays in qryShared, so an
// error branch can still log it through SQL().
int64_t TfrmVeltoTask::ExecShared(const std::string& sql, const db::Params& params) {
    qryShared->Close();
    qryShared->SetSQL(sql);
    for (const db::Param& param : params) qryShared->SetParam(param.name, param.value);
    return qryShared->ExecSQL();
}

void TfrmVeltoTask::actIsuseExecute() { SwitchUse(true); }

void TfrmVeltoTask::actUnuseExecute() { SwitchUse(false); }

// A master takes two updates, a sub-template one. The record in memory and the toolbar change only
// after the last update returns, so a failure leaves the window showing the earlier state.
void TfrmVeltoTask::SwitchUse(bool enable) {
    const UseSwitch& use = enable ? kEnable : kDisable;
    TaskTreeNode* node = TaskTreeNode::Of(tvVeltoTask->currentItem());
    if (!node) return;
    const std::string verb = use.verb;
    if (TSmsTask* master = node->SmsTask()) {
        // Both master updates bind the same two names, so one list serves them; the digit at the
        // end of each error message tells which of the two failed.
        const db::Params params = {{"c_isuse", use.value}, {"l_smsid", master->l_smsid}};
        try {
            ExecShared("update tsms_task set c_isuse = :c_isuse where l_smsid = :l_smsid", params);
        } catch (const std::exception& e) {
            const std::string text = verb + "直销模板出错1：" + e.what();
            servicelog::LogToFile(Log(), text);
            SystemBox(text, ui::Icon::Error);
            return;
        }
        try {
            ExecShared("update tsmsbusinessflag set c_isuse = :c_isuse where l_smsid = :l_smsid", params);
        } catch (const std::exception& e) {
            const std::string text = verb + "直销模板出错2：" + e.what();
            servicelog::LogToFile(Log(), text);
            servicelog::LogToFile(Log(), qryShared->SQL());
            SystemBox(text, ui::Icon::Error);
            return;
        }
        master->c_isuse = enable;
        // The toolbar offers the opposite action next: after enabling, tbitemIsuse is hidden and
        // tbitemUnuse shown.
        ShowToolbarItem(tbitemIsuse, !enable);
        ShowToolbarItem(tbitemUnuse, enable);
        SystemBox(verb + "直销模板成功！", ui::Icon::Information);
        return;
    }
    TVeltoTask* task = node->VeltoTask();
    // Category nodes carry a TVeltoTask too, but are left alone without a message.
    if (task->IsCategory()) return;
    try {
        ExecShared("update tsms_taskds set c_isuse = :c_isuse where l_smsid = :l_smsid",
                   {{"c_isuse", use.value}, {"l_smsid", task->l_smsid}});
    } catch (const std::exception& e) {
        const std::string text = verb + "直销子模板出错：" + e.what();
        servicelog::LogToFile(Log(), text);
        servicelog::LogToFile(Log(), qryShared->SQL());
        SystemBox(text, ui::Icon::Error);
        return;
    }
    task->c_isuse = use.value;
    ShowToolbarItem(tbitemIsuse, !enable);
    ShowToolbarItem(tbitemUnuse, enable);
    // Enabling gives the node images 4 and 5, disabling 6 and 7. Master nodes keep their images.
    node->SetImages(imgTask, use.image, use.image + 1);
    SystemBox(verb + "[" + task->c_taskname + "]成功！", ui::Icon::Information);
}

// Works in two stages: the procedure makes the copy and returns its id, then the new row is read
// back to build the tree node.
void TfrmVeltoTask::actCopyExecute() {
    QTreeWidgetItem* selected = tvVeltoTask->currentItem();
    const TaskTreeNode* node = TaskTreeNode::Of(selected);
    const TVeltoTask* source = node ? node->VeltoTask() : nullptr;
    if (!source || source->l_smsid <= 0) {
        SystemBox("请选择要复制的模板", ui::Icon::Information);
        return;
    }
    const std::string name = source->c_taskname;
    ui::SqlWaitCursor wait;
    int64_t newSmsid = 0;
    try {
        spShared->Close();
        spShared->ClearParameters();
        spShared->SetProcedureName("pkg_sms_task.copyTaskDS");
        const std::string user = Host && Host->OperatorInfo ? Host->OperatorInfo->UserCode : std::string();
        spShared->CreateParameter("p_user", db::ParamType::String, db::ParamDirection::Input, 50, user);
        spShared->CreateParameter("p_smsid", db::ParamType::Integer, db::ParamDirection::Input, 10,
                                  source->l_smsidmain);
        spShared->CreateParameter("p_newsmsid", db::ParamType::Integer, db::ParamDirection::Output, 10, 0);
        spShared->CreateParameter("p_success", db::ParamType::Integer, db::ParamDirection::Output, 10, 0);
        spShared->CreateParameter("p_error", db::ParamType::String, db::ParamDirection::Output, 200, "");
        spShared->Execute();
        if (spShared->ParamValue("p_success").AsInteger() != 1) {
            SystemBox("复制" + name + "任务出错：" + spShared->ParamValue("p_error").AsString(), ui::Icon::Error);
            return;
        }
        newSmsid = spShared->ParamValue("p_newsmsid").AsInteger();
    } catch (const std::exception& e) {
        const std::string text = "复制模板[" + name + "]出错：" + e.what();
        servicelog::LogToFile(Log(), text);
        SystemBox(text, ui::Icon::Error);
        return;
    }

    // The procedure has already reported success here, so an error from now on concerns only
    // reading the copy back, and the tree stays unchanged.
    std::unique_ptr<TVeltoTask> copy;
    try {
        std::string sql = std::string(templates::kSubTemplateSelect) + "from tsms_taskds t1 where 1=1 $where$";
        // 7 is the length of "$where$". With newSmsid 120 the marker becomes "and t1.l_smsid =
        // 120".
        sql.replace(sql.find("$where$"), 7, "and t1.l_smsid = " + std::to_string(newSmsid));
        qryShared->Close();
        qryShared->SetSQL(sql);
        qryShared->Open();
        // Takes the first row whose id equals newSmsid; a null or different id is skipped, and
        // copy stays null when none matches.
        for (qryShared->First(); !qryShared->Eof(); qryShared->Next()) {
            const db::Value& smsid = qryShared->FieldByName("l_smsid");
            if (smsid.IsNull() || smsid.AsInteger() != newSmsid) continue;
            copy = TVeltoTask::FromRow(*qryShared);
            break;
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("复制直销模板出错: ") + e.what();
        servicelog::LogToFile(Log(), text);
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    if (!copy) return;

    // Read before the next statement, because std::move hands the record to the node and leaves
    // copy null.
    const QString text = QString::fromStdString(copy->c_taskname);
    auto* added = new TaskTreeNode(std::move(copy), text);
    added->SetImages(imgTask, 10, 11);
    // The copy lands directly after its source among the same siblings: a source at index 2 puts
    // it at 3. An item without a parent is top level, where the tree widget does the insertion.
    if (QTreeWidgetItem* parent = selected->parent())
        parent->insertChild(parent->indexOfChild(selected) + 1, added);
    else
        tvVeltoTask->insertTopLevelItem(tvVeltoTask->indexOfTopLevelItem(selected) + 1, added);
    // The actions work on the current item, so the next one applies to the copy.
    tvVeltoTask->setCurrentItem(added);
    SystemBox("复制任务成功！", ui::Icon::Information);
}

// The operator's right is checked before anything else, then the selection, then the confirmation;
// the procedure runs only after a Yes.
void TfrmVeltoTask::actDelExecute() {
    const std::string user = Host && Host->OperatorInfo ? Host->OperatorInfo->UserCode : std::string();
    if (!velto::CheckOperatorRight(Host ? Host->RightContext : nullptr, user, "TaskEdit", true)) return;
    QTreeWidgetItem* selected = tvVeltoTask->currentItem();
    if (!selected) {
        SystemBox("请选择要删除的直销短信任务！", ui::Icon::Information);
        return;
    }
    const TaskTreeNode* node = TaskTreeNode::Of(selected);
    const TVeltoTask* task = node ? node->VeltoTask() : nullptr;
    if (!task) return;
    // Copied out because the node owns the task, and the success message needs the name after the
    // node is gone.
    const std::string name = task->c_taskname;
    if (ui::ShowMessage("确实要删除[" + name + "]任务吗？", "Information", ui::Buttons::YesNo,
                        ui::Icon::Information) != ui::Answer::Yes)
        return;

    ui::SqlWaitCursor wait;
    try {
        spShared->Close();
        spShared->ClearParameters();
        spShared->SetProcedureName("pkg_sms_task.delTaskDS");
        spShared->CreateParameter("p_smsid", db::ParamType::Integer, db::ParamDirection::Input, 10, task->l_smsid);
        spShared->CreateParameter("p_success", db::ParamType::Integer, db::ParamDirection::Output, 10, 0);
        spShared->CreateParameter("p_error", db::ParamType::String, db::ParamDirection::Output, 500, "");
        spShared->Execute();
        if (spShared->ParamValue("p_success").AsInteger() == 0) {
            const std::string text = "删除[" + name + "]任务出错：" + spShared->ParamValue("p_error").AsString();
            servicelog::LogToFile(Log(), text);
            SystemBox(text, ui::Icon::Error);
            return;
        }
    } catch (const std::exception& e) {
        const std::string text = "删除[" + name + "]任务出错：" + e.what();
        servicelog::LogToFile(Log(), text);
        SystemBox(text, ui::Icon::Error);
        return;
    }
    // Reached only when the procedure neither threw nor returned 0. Deleting a QTreeWidgetItem
    // also removes it from the tree and destroys its children; selected, node and task must not be
    // used afterwards.
    delete selected;
    SystemBox("删除[" + name + "]任务成功！", ui::Icon::Information);
}
