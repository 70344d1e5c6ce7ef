/*
 * Drives saves through the template window and checks the boxes shown, the log and the tables
 * afterwards. A typical test opens the window, selects a tree node, changes controls and calls
 * SaveTask or triggers actSave, then reads the database through Column or StoredRows. Failures are
 * provoked by renaming or dropping a table, adding a unique index or entering values that are
 * missing or too long. The looping tests share one database between their cases, so each case
 * opens a new window and either undoes its changes or relies on a refused save having written
 * nothing.
 */
#include <gtest/gtest.h>

#include <QTableView>
#include <functional>
#include <map>

#include "db/procedure_registry.h"
#include "procedure_override.h"
#include "template_save_fixture.h"
#include "templates/content/macro_tree_node.h"
#include "templates/params/task_param_edit_base.h"

namespace templatetest {
namespace {

// With no current node the action shows a warning, while a category node makes the save return
// false without a box, whether called directly or through the action.
TEST_P(TemplateSaveTest, NothingSelectedOrACategory) {
    Open();
    window->actSave->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "请先选择模板再试！");
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    Select("申请类");
    // Drops the first warning so that the empty list below speaks for the category alone.
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    window->actSave->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(TemplateSaveTest, MasterPropertiesGoThroughThePackageAndFormatsFollow) {
    std::map<std::string, std::string> sent;
    // Looked up before the override is installed, so the recording body can pass the call on to
    // the registered one and the tables are really written.
    const auto registered = db::ProcedureRegistry::Instance().Find("pkg_sms_ds.savedstask");
    ProcedureOverride recording("pkg_sms_ds.savedstask", [&](db::ProcedureCall& call) {
        // Inputs are noted before the body runs, so they are what the window sent and not
        // something the procedure changed.
        for (const db::ProcedureParamDecl& param : registered->params)
            if (param.direction == db::ParamDirection::Input) sent[param.name] = call.Input(param.name).AsString();
        registered->body(call);
    });
    Open();
    Select("master");
    // The trailing blank is deliberate: the name reaches the package and the table with it, while
    // the format value below loses its blanks and is stored as "<yy>".
    window->edtDSTaskName->setText("直销新名称 ");
    window->cbFundCustOrder->setChecked(true);
    window->cbProviderOrder->setChecked(true);
    window->cbMediaOrder->setChecked(false);
    // Rows 0 and 2 stand for levels 1 and 3 and are sent as "1,3,", with a comma after the last
    // one too. The other level list is left alone and gives an empty text.
    TickLevel(window->lbCustomerLevel, 0);
    TickLevel(window->lbCustomerLevel, 2);
    window->cbCanOrderFrom->setCurrentIndex(1);
    window->cmbDepart->setCurrentIndex(2);
    // The format being edited is committed by the save itself.
    window->Params().CurParamEditor->SetValue(" <yy> ");
    // Writing the formats involves the data set's rows, so the position is noted to check that the
    // user is still on the same one afterwards.
    const int current = window->Params().cdsDSTaskParameter.RecNo();
    boxes.Clear();
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));

    EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
    EXPECT_EQ(sent["p_smsid"], "1");
    EXPECT_EQ(sent["p_taskname"], "直销新名称 ");
    EXPECT_EQ(sent["p_canorder"], "1");
    EXPECT_EQ(sent["p_ucanorder"], "0");
    EXPECT_EQ(sent["p_pcanOrder"], "1");
    EXPECT_EQ(sent["p_mcanorder"], "0");
    EXPECT_EQ(sent["p_custLevel"], "1,3,");
    EXPECT_EQ(sent["p_ucustLevel"], "");
    EXPECT_EQ(sent["p_orderfrom"], "1");
    EXPECT_EQ(sent["p_usepipe"], "");
    EXPECT_EQ(sent["p_depart"], "9");
    EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "直销新名称 ");
    EXPECT_EQ(Column("select c_customerlevel from tsms_task where l_smsid = 1"), "1,3,");
    EXPECT_EQ(Column("select c_providerOrder from tsms_task where l_smsid = 1"), "1");
    EXPECT_EQ(Column("select c_meidaOrder from tsms_task where l_smsid = 1"), "0");
    EXPECT_EQ(Column("select l_depart from tsms_task where l_smsid = 1"), "9");
    EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 1"), "<yy>");
    // The format that was not edited keeps its value, so the update went to the right row.
    EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 2"), "x");
    EXPECT_EQ(window->Params().cdsDSTaskParameter.RecNo(), current);
    EXPECT_TRUE(HandlersAttached(window->Params().cdsDSTaskParameter));
    // The record has the new name; the tree keeps the old one until the window opens again.
    EXPECT_EQ(Node("master")->SmsTask()->c_describe, "直销新名称 ");

    // Nothing chosen: channel "3" and no department.
    window->cbCanOrderFrom->setCurrentIndex(-1);
    window->cmbDepart->setCurrentIndex(0);
    // This save goes through the action instead of SaveTask. The override is still in place, so
    // sent now holds the values of the second call.
    window->actSave->trigger();
    EXPECT_EQ(sent["p_orderfrom"], "3");
    EXPECT_EQ(sent["p_depart"], "0");
    EXPECT_EQ(Column("select c_canorderfrom from tsms_task where l_smsid = 1"), "3");
}

// The format is edited along with the empty name. Finding "<yyyy>" afterwards shows that formats
// are not stored when the properties are refused.
TEST_P(TemplateSaveTest, ARefusedMasterSaveWritesNoFormats) {
    Open();
    Select("master");
    window->edtDSTaskName->clear();
    window->Params().CurParamEditor->SetValue("<mm>");
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(BoxTexts(), Texts{"保存直销模板属性出错: 直销模板名称不能为空"});
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_NE(LogFileText().find("保存直销模板属性出错: 直销模板名称不能为空"), std::string::npos);
    EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 1"), "<yyyy>");
    EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "master");
}

TEST_P(TemplateSaveTest, AMasterSaveFailingHalfWayLeavesNothingWritten) {
    Open();
    Select("master");
    window->edtDSTaskName->setText("never stored");
    // A second changed property besides the name, so that more than one column has to be taken
    // back.
    window->cbChannelOrder->setChecked(true);
    window->Params().CurParamEditor->SetValue("<mm>");
    // The package's second write fails after its first.
    Platform().Execute("drop table tsmsbusinessflag");
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // rfind with position 0 looks only at the start of the text, which makes this a test for the
    // prefix. The rest of the message comes from the database and is not compared as a whole.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("保存直销模板属性出错: ", 0), 0u) << boxes.Boxes()[0].text;
    // The Oracle number is expected on whichever engine the test runs.
    EXPECT_NE(boxes.Boxes()[0].text.find("ORA-00942"), std::string::npos);
    EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "master");
    // The fixture never sets this column, so an undone save leaves it empty, where a stored tick
    // would read "1".
    EXPECT_EQ(Column("select c_channelOrder from tsms_task where l_smsid = 1"), "");
    EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 1"), "<yyyy>");
}

// The package's work and the formats are one transaction: a failing format update takes
// back the package's writes and the formats before it; the window keeps what was edited.
TEST_P(TemplateSaveTest, AFailingFormatUpdateRollsTheWholeMasterSaveBack) {
    // A statement that makes the save fail and the one that undoes it. Both cases use the same
    // database, so the second statement has to restore the table fully.
    struct Case {
        const char* name;
        const char* breaking;
        const char* mending;
    };
    // The renamed table fails at the first format update. The unique index lets the first row
    // become "same" and refuses the second row with the same value, so there is already a written
    // format to roll back.
    const Case cases[] = {
        {"no table", "alter table tsms_task_datafmt rename to kept_aside",
         "alter table kept_aside rename to tsms_task_datafmt"},
        {"second row", "create unique index one_format on tsms_task_datafmt (c_format)", "drop index one_format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Select("master");
        window->edtDSTaskName->setText("stored at last");
        window->Params().CurParamEditor->SetValue("same");
        // Selecting the other row commits the first format and moves the editor on, so the second
        // SetValue changes the second format.
        window->Params().gridDSTaskParameter->View()->selectRow(1);
        window->Params().CurParamEditor->SetValue("same");
        Platform().Execute(c.breaking);
        boxes.Clear();
        EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text.rfind("保存直销模板参数出错: ", 0), 0u) << boxes.Boxes()[0].text;
        // The box must not show the statement to the user; the log has it after the same message.
        EXPECT_EQ(boxes.Boxes()[0].text.find("update tsms_task_datafmt"), std::string::npos);
        EXPECT_TRUE(LoggedInOrder(boxes.Boxes()[0].text, "update tsms_task_datafmt set c_format = :c_format"));
        EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "master");
        EXPECT_EQ(Column("select c_describe from tsmsbusinessflag where l_smsid = 1"), "master");
        // Mended before the formats are read, because in the first case the table does not exist
        // under its own name until then.
        Platform().Execute(c.mending);
        EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 1"), "<yyyy>");
        // Record numbers start at 0, so 1 is the second format, the row selected before the
        // failing save.
        EXPECT_EQ(window->Params().cdsDSTaskParameter.RecNo(), 1);
        EXPECT_TRUE(HandlersAttached(window->Params().cdsDSTaskParameter));

        // The edits are still in the window; mended, the same save goes through.
        boxes.Clear();
        // Nothing is entered again, so this passes only if the failed save left the edits in the
        // window. With the index gone, two equal formats are allowed.
        EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
        EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "stored at last");
        EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 1"), "same");
        // The next case finds its node by the text "master", which comes from this row, so the
        // name has to be put back before the window is opened again.
        Platform().Execute("update tsms_task set c_describe = 'master' where l_smsid = 1");
        Platform().Execute("update tsmsbusinessflag set c_describe = 'master' where l_smsid = 1");
        Platform().Execute("update tsms_task_datafmt set c_format = case l_serial when 1 then '<yyyy>' else 'x' end");
    }
}

TEST_P(TemplateSaveTest, SubTemplateSaveWritesMacrosPropertiesAndParameters) {
    SelectWithEdits();
    // The general parameter first, then the sub-template's own one left in its editor.
    window->Params().CurParamEditor->SetValue("general new");
    // Moving to the second row leaves the general parameter's editor; the second value stays in
    // its editor for the save to pick up.
    window->Params().gridParam->View()->selectRow(1);
    window->Params().CurParamEditor->SetValue("own new");
    window->cbUseLimitTime->setChecked(true);
    // Times are stored as minutes of the day: 8:30 becomes 8 * 60 + 30 = 510. The empty minute of
    // the end time counts as 0, so 17 becomes 17 * 60 = 1020.
    window->edtSendLimitTimeHS->setText("8");
    window->edtSendLimitTimeMS->setText("30");
    window->edtSendLimitTimeHE->setText("17");
    window->edtSendLimitTimeME->setText("");
    window->cbUseLimitDate->setChecked(true);
    // A ticked date limit with an empty field is stored as 0 and does not stop the save.
    window->edtSendLimitDate->setText("");
    window->cbCheckwait->setChecked(true);
    window->cmbSendModel->setCurrentIndex(1);
    // The blanks around the link are cut before it is stored.
    window->WeChat().edtWxurl->setText("  http://example.invalid/x  ");
    QListWidget* pipes = window->Channels().lbSendPipe;
    ASSERT_EQ(pipes->count(), 3);
    // Row 0 is "所有通道" and is unticked here, since it would override the two single channels that
    // should give "1,5;3,2;".
    for (int row : {0, 1, 2}) pipes->item(row)->setCheckState(row ? Qt::Checked : Qt::Unchecked);
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));

    EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 1"), "G<VC_NAME>");
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "O<VC_NAME>");
    // <PLAIN> was changed in the window as well, but an edit of a macro of that type is not
    // written.
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 3"), "p");
    // The checks below go by position, so a column added to this list belongs at the end.
    const db::Rows row = Platform().Select(
        "select c_content, l_limmitdate, l_limmittimes, l_limmittimee, c_mediatype, c_checkwait, c_wxurl, "
        "c_sendmodel, c_pipe, c_wxtaskid from tsms_taskds where l_smsid = 11");
    ASSERT_EQ(row.Count(), 1u);
    const std::vector<db::Value> v = row.Row(0);
    EXPECT_EQ(v[0].AsString(), "尊敬的<VC_NAME>");
    EXPECT_EQ(v[1].AsInteger(), 0);
    EXPECT_EQ(v[2].AsInteger(), 510);
    EXPECT_EQ(v[3].AsInteger(), 1020);
    EXPECT_EQ(v[4].AsString(), "0,1,");
    EXPECT_EQ(v[5].AsString(), "1");
    EXPECT_EQ(v[6].AsString(), "http://example.invalid/x");
    EXPECT_EQ(v[7].AsInteger(), 1);
    EXPECT_EQ(v[8].AsString(), "1,5;3,2;");
    EXPECT_EQ(v[9].AsString(), "abc123");
    // Still two rows: saving the WeChat list must not add the macros a second time.
    EXPECT_EQ(Column("select count(*) from TWX_SMSTASKDS_MACRO where L_SMSID = 11"), "2");
    // A general parameter changes for every sub-template.
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 1"), "general new");
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2"), "own new");
    // The parameter of sub-template 12 shows that the update is limited to the rows on display.
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 3"), "x");
    EXPECT_EQ(window->Params().cdsParam.RecNo(), 1);
    EXPECT_TRUE(HandlersAttached(window->Params().cdsParam));
    // The record behind the tree node has to follow the save, because the window goes on working
    // with it without a reload.
    const TVeltoTask* task = Node("apply")->VeltoTask();
    EXPECT_EQ(task->c_pipe, "1,5;3,2;");
    EXPECT_EQ(task->l_limmittimes, 510);
}

TEST_P(TemplateSaveTest, MessageTypesLimitsAndChannelsAsStored) {
    struct Case {
        const char* name;
        // Despite its name, sms sets the WeChat box below. allPipes ticks "所有通道", and otherwise
        // only the first single channel is ticked.
        bool sms, limitTime, allPipes;
        const char* mediatype;
        int sendModel, start, end;
        const char* pipe;
    };
    // WeChat alone needs its checks, which the WeChat tests cover: SMS is always ticked here
    // and WeChat is switched by the case.
    const Case cases[] = {
        {"sms only, no time limit", false, false, true, "0,", 0, 0, 1439, ""},
        {"both, all channels", true, true, false, "0,1,", 1, 510, 1439, "1,5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Select("apply");
        window->cbMediaType_dx->setChecked(true);
        window->cbMediaType_wx->setChecked(c.sms);
        window->cmbSendModel->setCurrentIndex(1);
        window->cbUseLimitTime->setChecked(c.limitTime);
        window->edtSendLimitTimeHS->setText("8");
        window->edtSendLimitTimeMS->setText("30");
        window->edtSendLimitTimeHE->setText("23");
        window->edtSendLimitTimeME->setText("59");
        // The stored channels come up ticked when the sub-template is shown, so the list is
        // cleared before the case sets its own.
        for (int row = 0; row < window->Channels().lbSendPipe->count(); ++row) window->Channels().lbSendPipe->item(row)->setCheckState(Qt::Unchecked);
        // "所有通道" wins over channels ticked after it.
        window->Channels().lbSendPipe->item(c.allPipes ? 0 : 1)->setCheckState(Qt::Checked);
        // Ticked on purpose after the first entry: the stored text must still be empty, which
        // stands for all channels.
        if (c.allPipes) window->Channels().lbSendPipe->item(2)->setCheckState(Qt::Checked);
        boxes.Clear();
        EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
        EXPECT_EQ(Column("select c_mediatype from tsms_taskds where l_smsid = 11"), c.mediatype);
        EXPECT_EQ(Column("select c_sendmodel from tsms_taskds where l_smsid = 11"), std::to_string(c.sendModel));
        EXPECT_EQ(Column("select l_limmittimes from tsms_taskds where l_smsid = 11"), std::to_string(c.start));
        EXPECT_EQ(Column("select l_limmittimee from tsms_taskds where l_smsid = 11"), std::to_string(c.end));
        EXPECT_EQ(Column("select c_pipe from tsms_taskds where l_smsid = 11"), c.pipe);
    }
}

TEST_P(TemplateSaveTest, WithoutAMessageTypeNothingIsWritten) {
    SelectWithEdits();
    window->cbMediaType_dx->setChecked(false);
    window->cbMediaType_wx->setChecked(false);
    // Turns to another page, so that finding tsProperty afterwards shows that the refusal itself
    // brought the message types into view.
    window->pcTask->setCurrentWidget(window->tsLimmit);
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(BoxTexts(), Texts{"保存直销子模板属性失败，[消息类型]必须选择！"});
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_EQ(window->pcTask->currentWidget(), window->tsProperty);
    EXPECT_NE(LogFileText().find("保存直销子模板属性失败，[消息类型]必须选择！"), std::string::npos);
    // The macro edited in SelectWithEdits is looked at too, because macros are part of the same
    // save and must not be stored ahead of the check.
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "o<VC_NAME>");
    EXPECT_EQ(Column("select c_mediatype from tsms_taskds where l_smsid = 11"), "0,1,");
}

// All statements of a save are one transaction: whichever step fails, the database holds
// what it held before, the window keeps the edits, and once mended the same save goes through.
TEST_P(TemplateSaveTest, AFailingStepRollsTheWholeSaveBack) {
    // Each case breaks one step of the save and names the message that step must give. The mending
    // statement undoes the breaking one, since the following cases use the same tables.
    struct Case {
        const char* name;
        const char* breaking;
        const char* mending;
        const char* box;       // the head of the box
        const char* caption;
        const char* loggedAfter;   // what the log file holds after the box's text; null for nothing
    };
    // A renamed table stops its step at the first statement. The index cases let one row through
    // and refuse the next, because both rows carry the same name or value, so the rollback has
    // rows of the failing step itself to take back.
    const Case cases[] = {
        {"format macro", "alter table tsms_taskmacrods rename to kept_aside",
         "alter table kept_aside rename to tsms_taskmacrods", "保存直销子模板格式化宏出错: ", "提示", nullptr},
        {"WeChat macro rows", "alter table TWX_SMSTASKDS_MACRO rename to kept_aside",
         "alter table kept_aside rename to TWX_SMSTASKDS_MACRO", "清除微信宏信息失败:", "系统提示", nullptr},
        {"second WeChat macro row", "create unique index one_name on TWX_SMSTASKDS_MACRO (C_WX_MACRONAME)",
         "drop index one_name", "保存直销子模板属性出错，保存微信宏信息失败:", "系统提示", nullptr},
        {"sub-template row", "alter table tsms_taskds rename to kept_aside",
         "alter table kept_aside rename to tsms_taskds", "保存直销子模板属性出错: ", "提示", nullptr},
        {"second parameter", "create unique index one_value on TSMS_TASKPARAMDS (C_VALUE)", "drop index one_value",
         "保存直销子模板参数出错: ", "提示",
         "update tsms_taskparamds set c_value = :c_value where l_serial = :l_serial and l_taskid = :l_taskid"},
    };
    // Gives the first WeChat row a colour unlike the second's, so StoredRows would show it if a
    // failed save lost or reset the colour.
    Platform().Execute("update TWX_SMSTASKDS_MACRO set C_COLOR = '#FF0000' where L_ORDER = 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window in each pass reads the restored rows and repeats the macro edits, so
        // nothing is carried over from the window of the case before.
        SelectWithEdits();
        window->cbCheckwait->setChecked(true);
        // Two rows of the WeChat list and two parameters that only a unique index refuses.
        for (int row : {0, 1}) {
            // Rows are numbered from 0 here, while L_ORDER in the table starts at 1.
            window->WeChat().cdsWxMacro.MoveTo(row);
            window->WeChat().cdsWxMacro.SetFieldValue("C_WX_MACRONAME", "名");
        }
        window->Params().CurParamEditor->SetValue("same");
        window->Params().gridParam->View()->selectRow(1);
        window->Params().CurParamEditor->SetValue("same");
        // Taken before the table is broken and compared after it is mended, because StoredRows
        // could not read a renamed table.
        const std::string before = StoredRows();
        Platform().Execute(c.breaking);
        EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const ui::MessageRequest box = boxes.Boxes()[0];
        EXPECT_EQ(box.text.rfind(c.box, 0), 0u) << box.text;
        EXPECT_EQ(box.caption, c.caption);
        if (c.loggedAfter) {
            // As with the master's formats, the statement belongs in the log and not in the box.
            EXPECT_EQ(box.text.find(c.loggedAfter), std::string::npos);
            EXPECT_TRUE(LoggedInOrder(box.text, c.loggedAfter));
        }
        Platform().Execute(c.mending);
        EXPECT_EQ(StoredRows(), before);
        // The second parameter was being edited when the save began, and the user must find it
        // current again.
        EXPECT_EQ(window->Params().cdsParam.RecNo(), 1);
        EXPECT_TRUE(HandlersAttached(window->Params().cdsParam));
        // The rollback concerns the database only; the macros, parameters and WeChat rows in the
        // window keep their edits for another try.
        EXPECT_EQ(MacroItems()["<OWNFMT>"]->c_content, "O<VC_NAME>");
        EXPECT_EQ(window->Params().gridParam->FieldValue(0, "C_VALUE"), "same");
        EXPECT_EQ(window->WeChat().cdsWxMacro.RecordCount(), 2);

        // Mended, the same edits are saved as a whole.
        boxes.Clear();
        // Still the second parameter's editor. The first one stays "same" and is saved with that
        // value.
        window->Params().CurParamEditor->SetValue("own new");
        EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
        EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
        EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "O<VC_NAME>");
        // The name is stored in the second row as well, the one the index refused while it was in
        // place.
        EXPECT_EQ(Column("select C_WX_MACRONAME from TWX_SMSTASKDS_MACRO where L_SMSID = 11 and L_ORDER = 2"), "名");
        EXPECT_EQ(Column("select c_checkwait from tsms_taskds where l_smsid = 11"), "1");
        EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2"), "own new");
        // Back to the rows every case starts from.
        Platform().Execute("update tsms_taskmacrods set c_content = case l_serial when 1 then 'g<VC_NAME>' "
                           "when 2 then 'o<VC_NAME>' else c_content end");
        // With "名" left in both rows the unique index on this column could not be created for a
        // later case.
        Platform().Execute("update TWX_SMSTASKDS_MACRO set C_WX_MACRONAME = null");
        Platform().Execute("update tsms_taskds set c_checkwait = null where l_smsid = 11");
        // The values have to differ again, because the index on C_VALUE covers the parameters of
        // all tasks and is created while these rows are there.
        Platform().Execute("update TSMS_TASKPARAMDS set C_VALUE = case L_SERIAL when 1 then 'general old' "
                           "when 2 then 'own old' else C_VALUE end");
    }
    const std::string log = LogFileText();
    EXPECT_NE(log.find("保存直销子模板格式化宏出错: "), std::string::npos);
    // The log words this failure more fully than the box, which begins with "清除微信宏信息失败:", so it is
    // searched for separately.
    EXPECT_NE(log.find("保存直销子模板属性出错，清除微信宏信息失败: "), std::string::npos);
}

// A save that a WeChat check refuses writes nothing, so the next save of the same
// sub-template finds its WeChat list and template content still matching.
TEST_P(TemplateSaveTest, ARefusedWeChatCheckWritesNothing) {
    // A colour that differs from the seeded one lets the checks below tell a row left alone from
    // one written afresh.
    Platform().Execute("update TWX_SMSTASKDS_MACRO set C_COLOR = '#FF0000' where L_ORDER = 1");
    SelectWithEdits();
    window->WeChat().edtWxMarco->setPlainText("{{a.DATA}} {{b.DATA}} {{c.DATA}}");
    // Extraction takes the macros from the template text just entered and lists three. The
    // generated content still uses only a and b, so c is the unused one that the check names.
    window->WeChat().btnGetWXMarco->click();
    ASSERT_EQ(window->WeChat().cdsWxMacro.RecordCount(), 3);
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(BoxTexts(), Texts{"保存直销子模板微信属性失败，[微信生成模板内容]存在已提取未使用的微信宏：{{c.DATA}}"});
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 1"), "g<VC_NAME>");
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "o<VC_NAME>");
    // The third macro exists only in the window's list; the table still has the two rows that
    // match the stored template.
    EXPECT_EQ(Column("select count(*) from TWX_SMSTASKDS_MACRO where L_SMSID = 11"), "2");
    EXPECT_EQ(Column("select C_COLOR from TWX_SMSTASKDS_MACRO where L_SMSID = 11 and L_ORDER = 1"), "#FF0000");
    EXPECT_EQ(Column("select c_wxcontent from tsms_taskds where l_smsid = 11"), "{{a.DATA}} {{b.DATA}}");
    // A refusal does not reset the list, so the user can still correct the entry.
    EXPECT_EQ(window->WeChat().cdsWxMacro.RecordCount(), 3);

    // The operator leaves the edit; the next save of that sub-template passes its checks.
    Select("other apply");
    // Coming back loads the stored list and content again, which agree with each other, so this
    // save gets through the check that refused the last one.
    Select("apply");
    window->cbCheckwait->setChecked(true);
    boxes.Clear();
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
    // The colour set at the start has survived both the refused save and the successful one.
    EXPECT_EQ(Column("select C_COLOR from TWX_SMSTASKDS_MACRO where L_SMSID = 11 and L_ORDER = 1"), "#FF0000");
}

// Values are checked against their columns in GBK bytes before anything is written; a value
// too long is refused with its field in view, never cut, and one at the limit is stored whole.
TEST_P(TemplateSaveTest, ValuesTooLongForTheirColumnsAreRefusedBeforeAnyWrite) {
    // Limits are counted in GBK, where this character takes two bytes, so chinese(51) is 102 bytes
    // long although it is only 51 characters.
    const auto chinese = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "中";
        return text;
    };
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    // One value at or over the limit of its column. For a refusal, caption and bytes make up the
    // message, and inView and focus tell where the user must be taken.
    struct Case {
        const char* name;
        std::function<void(TfrmVeltoTask&)> edit;
        const char* caption;   // null: the save goes through
        int bytes;
        std::function<bool(TfrmVeltoTask&)> inView;
        const char* focus;     // object name of the control with the focus
    };
    // Replaces the whole WeChat list by a, b and the given macro. The returned function keeps its
    // own copy of the text, because it runs long after this call has ended.
    const auto wxList = [](const std::string& third) {
        return [third](TfrmVeltoTask& w) {
            db::Rows rows({"C_WX_MACRONAME", "C_WX_MACRO", "C_COLOR"});
            for (const std::string& macro : {std::string("{{a.DATA}}"), std::string("{{b.DATA}}"), third})
                rows.Add({"", macro, "#173177"});
            w.WeChat().cdsWxMacro.SetData(std::move(rows));
        };
    };
    // The page, and the page control that should show it, as the window's pages hold them.
    const auto onPage = [](auto page, auto control) {
        return [page, control](TfrmVeltoTask& w) { return control(w)->currentWidget() == page(w); };
    };
    // Most fields have a value one character over the limit, and some also one exactly at it. For
    // the macro, "{{" and ".DATA}}" take 2 + 7 bytes: 96 characters give 192 + 9 = 201, which is
    // refused, while 95 and an "x" give 190 + 1 + 9 = 200, which fits. The even byte counts over
    // the limit, such as 102, come from texts made only of two-byte characters.
    const Case cases[] = {
        {"WeChat macro of 201 bytes", wxList("{{" + chinese(96) + ".DATA}}"), "微信宏", 200,
         [](TfrmVeltoTask& w) {
             // Being on the page is not enough: record 2, counted from 0, is the third macro, the
             // one that is too long.
             return w.pcParameter->currentWidget() == w.WeChat().tsWxMarco && w.WeChat().cdsWxMacro.RecNo() == 2;
         },
         nullptr},
        {"WeChat macro of 200 bytes", wxList("{{" + chinese(95) + "x.DATA}}"), nullptr, 0, {}, nullptr},
        {"template ID of 102 bytes", [&](TfrmVeltoTask& w) { w.WeChat().edtWxtaskid->setText(q(chinese(51))); }, "模板ID", 100,
         onPage([](TfrmVeltoTask& w) { return w.WeChat().tsWx; }, [](TfrmVeltoTask& w) { return w.pcTask; }), "edtWxtaskid"},
        {"link of 302 bytes", [&](TfrmVeltoTask& w) { w.WeChat().edtWxurl->setText(q(chinese(151))); }, "消息点击超级链接",
         300, onPage([](TfrmVeltoTask& w) { return w.WeChat().tsWx; }, [](TfrmVeltoTask& w) { return w.pcTask; }), "edtWxurl"},
        {"link of 300 bytes", [&](TfrmVeltoTask& w) { w.WeChat().edtWxurl->setText(q(chinese(150))); }, nullptr, 0, {}, nullptr},
        {"border colour of 22 bytes", [&](TfrmVeltoTask& w) { w.WeChat().edtWxtopcolor->setText(q(chinese(11))); },
         "消息边框颜色", 20, onPage([](TfrmVeltoTask& w) { return w.WeChat().tsWx; }, [](TfrmVeltoTask& w) { return w.pcTask; }), "edtWxtopcolor"},
        {"SMS content of 4001 bytes", [&](TfrmVeltoTask& w) { w.Content().redtTaskContent->setPlainText(q(chinese(2000) + "x")); },
         "短信模板内容", 4000,
         [](TfrmVeltoTask& w) {
             // The first top-level node of the macro tree stands for the sub-template's own
             // content, so it must be current for the editor to show the text in question.
             return w.pcTask->currentWidget() == w.tsProperty && w.Content().pgcContent->currentWidget() == w.Content().tsContent_dx &&
                    w.Content().tvmacro->currentItem() == w.Content().tvmacro->topLevelItem(0);
         },
         "redtTaskContent"},
        {"format macro of 4001 bytes",
         [&](TfrmVeltoTask& w) {
             // The long text is entered under <OWNFMT>, then the first node is selected again. The
             // save has to find a macro that is no longer on display.
             for (QTreeWidgetItemIterator it(w.Content().tvmacro); *it; ++it)
                 if ((*it)->text(0) == "<OWNFMT>") w.Content().tvmacro->setCurrentItem(*it);
             w.Content().redtTaskContent->setPlainText(q(chinese(2000) + "y"));
             w.Content().tvmacro->setCurrentItem(w.Content().tvmacro->topLevelItem(0));
         },
         "格式宏<OWNFMT>", 4000,
         [&](TfrmVeltoTask& w) {
             // The refused text must still be there in full, so that the user can shorten it.
             return w.Content().pgcContent->currentWidget() == w.Content().tsContent_dx && w.Content().tvmacro->currentItem()->text(0) == "<OWNFMT>" &&
                    w.Content().redtTaskContent->toPlainText() == q(chinese(2000) + "y");
         },
         "redtTaskContent"},
        {"WeChat template of 4002 bytes", [&](TfrmVeltoTask& w) { w.WeChat().edtWxMarco->setPlainText(q(chinese(2001))); },
         "微信模板内容", 4000, onPage([](TfrmVeltoTask& w) { return w.WeChat().tsWxMarco; }, [](TfrmVeltoTask& w) { return w.pcParameter; }), "edtWxMarco"},
        {"generated content of 4002 bytes",
         [&](TfrmVeltoTask& w) { w.Content().redtTaskContentWX->setPlainText(q(chinese(2001))); }, "微信生成模板内容", 4000,
         onPage([](TfrmVeltoTask& w) { return w.Content().tsContent_wx; }, [](TfrmVeltoTask& w) { return w.Content().pgcContent; }), "redtTaskContentWX"},
        {"parameter of 501 bytes",
         [&](TfrmVeltoTask& w) {
             // Enters the long value in the second parameter and moves away, so the save has to
             // lead back to record 1. 250 characters and a "z" are 501 bytes.
             w.Params().gridParam->View()->selectRow(1);
             w.Params().CurParamEditor->SetValue(chinese(250) + "z");
             w.Params().gridParam->View()->selectRow(0);
         },
         "p2", 500,
         [](TfrmVeltoTask& w) { return w.pcParameter->currentWidget() == w.Params().tsParameter && w.Params().cdsParam.RecNo() == 1; },
         "edtParamValue"},
        {"parameter of 500 bytes", [&](TfrmVeltoTask& w) { w.Params().CurParamEditor->SetValue(chinese(250)); }, nullptr, 0, {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Pages and focus are checked below, so the window is really shown here.
        window->show();
        Select("apply");
        // SMS only: the WeChat checks would refuse most of these values first.
        window->cbMediaType_wx->setChecked(false);
        // A valid change beside the value under test, which gives the save something else to
        // write.
        window->cbCheckwait->setChecked(true);
        c.edit(*window);
        // The page and focus are moved away after the edit, so only the save itself can bring the
        // field back into view.
        window->pcTask->setCurrentWidget(window->tsLimmit);
        window->pcParameter->setCurrentWidget(window->Params().tsParameter);
        window->cbMediaType_dx->setFocus();
        boxes.Clear();
        const std::string before = StoredRows();
        const bool saved = window->SaveTask(window->tvVeltoTask->currentItem());
        EXPECT_EQ(saved, c.caption == nullptr);
        if (!c.caption) {
            EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
            EXPECT_EQ(Column("select c_checkwait from tsms_taskds where l_smsid = 11"), "1");
            continue;
        }
        // For the template ID this gives "保存直销子模板属性失败，[模板ID]超过100字节！". The same text must appear
        // in the box and in the log.
        const std::string text =
            std::string("保存直销子模板属性失败，[") + c.caption + "]超过" + std::to_string(c.bytes) + "字节！";
        EXPECT_EQ(BoxTexts(), Texts{text});
        EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
        EXPECT_NE(LogFileText().find(text), std::string::npos);
        EXPECT_TRUE(c.inView(*window));
        // Asks the window for its own focus widget, which does not depend on the window being the
        // active one on the desktop.
        QWidget* focused = window->focusWidget();
        ASSERT_NE(focused, nullptr);
        // A macro has no edit control with a name to look for; its focus belongs in the grid of
        // the WeChat list.
        if (c.focus)
            EXPECT_EQ(focused->objectName().toStdString(), c.focus);
        else
            EXPECT_EQ(focused, window->WeChat().gridWxMacro->View());
        EXPECT_EQ(StoredRows(), before);
    }
    // What fits is stored whole on every engine.
    EXPECT_EQ(Column("select C_WX_MACRO from TWX_SMSTASKDS_MACRO where L_SMSID = 11 and L_ORDER = 3"),
              "{{" + chinese(95) + "x.DATA}}");
    EXPECT_EQ(Column("select c_wxurl from tsms_taskds where l_smsid = 11"), chinese(150));
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 1"), chinese(250));
}

TEST_P(TemplateSaveTest, MasterValuesTooLongAreRefusedBeforeThePackageRuns) {
    const auto chinese = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "中";
        return text;
    };
    // The page and its tab control are found through functions, because each case works on a
    // window that is opened later.
    struct Case {
        const char* field;
        int bytes;
        std::function<void(TfrmVeltoTask&)> edit;
        std::function<QWidget*(TfrmVeltoTask&)> page;
        std::function<QTabWidget*(TfrmVeltoTask&)> control;
        const char* focus;
    };
    // The limits are 100 bytes for the name and 500 for a format; 51 and 251 characters make 102
    // and 502. The second case also enters a valid new name, which must not be stored when the
    // format is refused. A format is named in the message by its description, here "date format".
    const Case cases[] = {
        {"模板名称", 100, [&](TfrmVeltoTask& w) { w.edtDSTaskName->setText(QString::fromStdString(chinese(51))); },
         [](TfrmVeltoTask& w) { return w.tsTaskProperty; }, [](TfrmVeltoTask& w) { return w.pcTask; }, "edtDSTaskName"},
        {"date format", 500,
         [&](TfrmVeltoTask& w) {
             w.edtDSTaskName->setText("renamed");
             w.Params().CurParamEditor->SetValue(chinese(251));
             // Leaves the long format for the other row, so the save has to go back to it before
             // its editor can take the focus.
             w.Params().gridDSTaskParameter->View()->selectRow(1);
         },
         [](TfrmVeltoTask& w) { return w.Params().tsTaskParameter; }, [](TfrmVeltoTask& w) { return w.pcParameter; },
         "edtParamValue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Open();
        window->show();
        Select("master");
        c.edit(*window);
        // Puts the focus on an unrelated control, so that finding it in the refused field is the
        // work of the save.
        window->cbFundCustOrder->setFocus();
        boxes.Clear();
        const std::string before = StoredRows();
        EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
        const std::string text =
            std::string("保存直销模板属性失败，[") + c.field + "]超过" + std::to_string(c.bytes) + "字节！";
        EXPECT_EQ(BoxTexts(), Texts{text});
        EXPECT_EQ(c.control(*window)->currentWidget(), c.page(*window));
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_EQ(window->focusWidget()->objectName().toStdString(), c.focus);
        // StoredRows covers the tables of the package as well as the formats, so this also shows
        // that the new name was not stored.
        EXPECT_EQ(StoredRows(), before);
    }
}

// Showing a sub-template writes nothing back into its record: only an edit does.
TEST_P(TemplateSaveTest, ASubTemplateLeftUneditedKeepsItsStoredContent) {
    // Has blanks at both ends and single quotes inside, the very things that an edit strips, so
    // any writing back on display would show.
    const std::string stored = "  尊敬的'<VC_NAME>'，  ";
    // The text is bound as a parameter, because its quotes would end a literal in the statement.
    Platform().Execute("update tsms_taskds set c_content = :content where l_smsid = 12", {{"content", stored}});
    Open();
    Select("other apply");
    EXPECT_EQ(Node("other apply")->VeltoTask()->c_content, stored);
    // Shown as stored: the quote guard leaves what the window shows alone.
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), stored);
    // Filling the editor must not count as something the user typed and could undo.
    EXPECT_FALSE(window->Content().redtTaskContent->document()->isUndoAvailable());
    // Selecting another node and returning is when a changed text would be written back, so the
    // record is checked again afterwards.
    Select("apply");
    Select("other apply");
    EXPECT_EQ(Node("other apply")->VeltoTask()->c_content, stored);
    // Changes a different field, so that the row is really saved and the content passes through
    // the save without being edited.
    window->cbCheckwait->setChecked(true);
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(Column("select c_content from tsms_taskds where l_smsid = 12"), stored);
    EXPECT_EQ(Column("select c_checkwait from tsms_taskds where l_smsid = 12"), "1");
    // An edit is written back as always, without quotes and trimmed, into the shown copy.
    window->Content().redtTaskContent->moveCursor(QTextCursor::End);
    window->Content().redtTaskContent->insertPlainText("!");
    // The whole text is cleaned, not just the typed character: the leading blanks and both quotes
    // are gone, while the two blanks before "!" now lie inside the text and stay.
    EXPECT_EQ(MacroTreeNode::Of(window->Content().tvmacro->topLevelItem(0))->VeltoTask()->c_content, "尊敬的<VC_NAME>，  !");
}

INSTANTIATE_ON_ENGINES(TemplateSaveTest);

}  // namespace
}  // namespace templatetest
