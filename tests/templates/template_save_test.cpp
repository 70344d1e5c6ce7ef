#include <gtest/gtest.h>

#include <QTableView>
#include <map>

#include "db/procedure_registry.h"
#include "procedure_override.h"
#include "template_fixture.h"
#include "templates/macro_tree_node.h"
#include "templates/task_param_edit_base.h"

namespace templatetest {
namespace {

using Texts = std::vector<std::string>;

class TemplateSaveTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        if (IsSkipped()) return;
        InsertMaster(1, "master", {{"l_depart", 0}, {"c_canorderfrom", "0"}});
        Insert("tsmsbusinessflag", {{"l_smsid", 1}, {"c_describe", "master"}, {"c_isuse", "1"}});
        for (const char* type : {"1", "2"})
            for (const char* level : {"1", "2", "3"})
                Insert("tcustomerlevel", {{"c_levelno", level}, {"c_levelname", std::string("级别") + level},
                                          {"c_type", type}});
        Insert("TSMS_DEPART", {{"L_SERIAL", 7}, {"C_NAME", "直销中心"}, {"C_ISDEFAULT", "1"}, {"C_ISUSE", "1"}});
        Insert("TSMS_DEPART", {{"L_SERIAL", 9}, {"C_NAME", "客服部"}, {"C_ISDEFAULT", "0"}, {"C_ISUSE", "1"}});
        Insert("tsms_task_datafmt", {{"l_smsid", 1}, {"l_serial", 1}, {"c_describe", "date format"}, {"c_type", "0"},
                                     {"c_format", "<yyyy>"}});
        Insert("tsms_task_datafmt", {{"l_smsid", 1}, {"l_serial", 2}, {"c_describe", "other"}, {"c_type", "1"},
                                     {"c_format", "x"}});

        InsertSubTemplate(11, "1", "apply",
                          {{"c_content", "尊敬的<VC_NAME>"}, {"c_mediatype", "0,1,"}, {"c_wxtaskid", "abc123"},
                           {"c_wxtopcolor", "#173177"}, {"c_wxcontent", "{{a.DATA}} {{b.DATA}}"},
                           {"c_wxsmscontent", "{{a.DATA}}start1{{a.DATA}}end {{b.DATA}}start2{{b.DATA}}end"},
                           {"c_pipe", "1,5;"}});
        InsertSubTemplate(12, "1", "other apply");
        int order = 0;
        for (const char* macro : {"{{a.DATA}}", "{{b.DATA}}"})
            Insert("TWX_SMSTASKDS_MACRO",
                   {{"L_SMSID", 11}, {"L_ORDER", ++order}, {"C_WX_MACRO", macro}, {"C_COLOR", "#173177"}});
        // First-level macros: general ones, and the sub-template's own under its number.
        Macro(0, "<GENFMT>", "general", "g<VC_NAME>", "2", 1, 0);
        Macro(11, "<OWNFMT>", "own", "o<VC_NAME>", "2", 2, 11);
        Macro(11, "<PLAIN>", "plain", "p", "0", 3, 11);
        for (const auto& [task, serial, value] : {std::tuple{0, 1, "general old"}, {11, 2, "own old"}, {12, 3, "x"}})
            Insert("TSMS_TASKPARAMDS", {{"L_TASKID", task}, {"L_SERIAL", serial}, {"C_TYPE", "1"},
                                        {"C_PARAMNAME", "p" + std::to_string(serial)}, {"C_VALUE", value}});
        // Common channels, offered in this order after "所有通道".
        Insert("tsms_pipedef", {{"c_pipe", "1"}, {"c_commontype", "1"}});
        Insert("tsms_pipedef", {{"c_pipe", "3"}, {"c_commontype", "1"}});
        Insert("tum_msgpipe", {{"l_interface", 1}, {"l_pipeno", 5}, {"c_pipename", "一号五"}});
        Insert("tum_msgpipe", {{"l_interface", 3}, {"l_pipeno", 2}, {"c_pipename", "三号二"}});
    }

    void Macro(int task, const std::string& macro, const std::string& describe, const std::string& content,
               const std::string& type, int serial, int parent) {
        Insert("tsms_taskmacrods", {{"l_taskid", task}, {"c_macro", macro}, {"c_describe", describe},
                                    {"c_content", content}, {"c_type", type}, {"l_serial", serial},
                                    {"l_parent", parent}});
    }

    // The macro items of the macro tree below its root, by macro.
    std::map<std::string, TDsMacroItem*> MacroItems() {
        std::map<std::string, TDsMacroItem*> items;
        for (QTreeWidgetItemIterator it(window->tvmacro); *it; ++it)
            if (MacroTreeNode* node = MacroTreeNode::Of(*it); node && node->MacroItem())
                items[node->MacroItem()->c_macro] = node->MacroItem();
        return items;
    }

    void TickLevel(QListWidget* list, int row) { list->item(row)->setCheckState(Qt::Checked); }

    void SelectWithEdits() {
        Open();
        Select("apply");
        std::map<std::string, TDsMacroItem*> items = MacroItems();
        ASSERT_EQ(items.size(), 3u);
        items["<GENFMT>"]->c_content = "G<VC_NAME>";
        items["<OWNFMT>"]->c_content = "O<VC_NAME>";
        items["<PLAIN>"]->c_content = "changed but plain";
        boxes.Clear();
    }

    bool HandlersAttached(const TClientDataSet& rows) { return rows.BeforeScroll && rows.AfterScroll; }
};

TEST_P(TemplateSaveTest, NothingSelectedOrACategory) {
    Open();
    window->actSave->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "请先选择模板再试！");
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    Select("申请类");
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    window->actSave->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(TemplateSaveTest, MasterPropertiesGoThroughThePackageAndFormatsFollow) {
    std::map<std::string, std::string> sent;
    const auto original = db::ProcedureRegistry::Instance().Find("pkg_sms_ds.savedstask");
    ProcedureOverride recording("pkg_sms_ds.savedstask", [&](db::ProcedureCall& call) {
        for (const db::ProcedureParamDecl& param : original->params)
            if (param.direction == db::ParamDirection::Input) sent[param.name] = call.Input(param.name).AsString();
        original->body(call);
    });
    Open();
    Select("master");
    window->edtDSTaskName->setText("直销新名称 ");
    window->cbFundCustOrder->setChecked(true);
    window->cbProviderOrder->setChecked(true);
    window->cbMediaOrder->setChecked(false);
    TickLevel(window->lbCustomerLevel, 0);
    TickLevel(window->lbCustomerLevel, 2);
    window->cbCanOrderFrom->setCurrentIndex(1);
    window->cmbDepart->setCurrentIndex(2);
    // The format being edited is committed by the save itself.
    window->CurParamEditor->SetValue(" <yy> ");
    const int current = window->cdsDSTaskParameter.RecNo();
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
    EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 2"), "x");
    EXPECT_EQ(window->cdsDSTaskParameter.RecNo(), current);
    EXPECT_TRUE(HandlersAttached(window->cdsDSTaskParameter));
    // The record has the new name; the tree keeps the old one until the window opens again.
    EXPECT_EQ(Node("master")->SmsTask()->c_describe, "直销新名称 ");

    // Nothing chosen: channel "3" and no department.
    window->cbCanOrderFrom->setCurrentIndex(-1);
    window->cmbDepart->setCurrentIndex(0);
    window->actSave->trigger();
    EXPECT_EQ(sent["p_orderfrom"], "3");
    EXPECT_EQ(sent["p_depart"], "0");
    EXPECT_EQ(Column("select c_canorderfrom from tsms_task where l_smsid = 1"), "3");
}

TEST_P(TemplateSaveTest, ARefusedMasterSaveWritesNoFormats) {
    Open();
    Select("master");
    window->edtDSTaskName->clear();
    window->CurParamEditor->SetValue("<mm>");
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
    window->cbChannelOrder->setChecked(true);
    window->CurParamEditor->SetValue("<mm>");
    // The package's second write fails after its first.
    Platform().Execute("drop table tsmsbusinessflag");
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("保存直销模板属性出错: ", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_NE(boxes.Boxes()[0].text.find("ORA-00942"), std::string::npos);
    EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "master");
    EXPECT_EQ(Column("select c_channelOrder from tsms_task where l_smsid = 1"), "");
    EXPECT_EQ(Column("select c_format from tsms_task_datafmt where l_serial = 1"), "<yyyy>");
}

TEST_P(TemplateSaveTest, AFailedFormatUpdateKeepsThePackagesWorkAndTheGrid) {
    Open();
    Select("master");
    window->edtDSTaskName->setText("stored");
    Platform().Execute("drop table tsms_task_datafmt");
    boxes.Clear();
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("保存直销模板参数出错: ", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_NE(LogFileText().find("update tsms_task_datafmt set c_format = :c_format"), std::string::npos);
    EXPECT_EQ(Column("select c_describe from tsms_task where l_smsid = 1"), "stored");
    EXPECT_EQ(window->cdsDSTaskParameter.RecNo(), 0);
    EXPECT_TRUE(HandlersAttached(window->cdsDSTaskParameter));
}

TEST_P(TemplateSaveTest, SubTemplateSaveWritesMacrosPropertiesAndParameters) {
    SelectWithEdits();
    // The general parameter first, then the sub-template's own one left in its editor.
    window->CurParamEditor->SetValue("general new");
    window->gridParam->View()->selectRow(1);
    window->CurParamEditor->SetValue("own new");
    window->cbUseLimitTime->setChecked(true);
    window->edtSendLimitTimeHS->setText("8");
    window->edtSendLimitTimeMS->setText("30");
    window->edtSendLimitTimeHE->setText("17");
    window->edtSendLimitTimeME->setText("");
    window->cbUseLimitDate->setChecked(true);
    window->edtSendLimitDate->setText("");
    window->cbCheckwait->setChecked(true);
    window->cmbSendModel->setCurrentIndex(1);
    window->edtWxurl->setText("  http://example.invalid/x  ");
    QListWidget* pipes = window->lbSendPipe;
    ASSERT_EQ(pipes->count(), 3);
    for (int row : {0, 1, 2}) pipes->item(row)->setCheckState(row ? Qt::Checked : Qt::Unchecked);
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));

    EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 1"), "G<VC_NAME>");
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "O<VC_NAME>");
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 3"), "p");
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
    EXPECT_EQ(Column("select count(*) from TWX_SMSTASKDS_MACRO where L_SMSID = 11"), "2");
    // A general parameter changes for every sub-template.
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 1"), "general new");
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2"), "own new");
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 3"), "x");
    EXPECT_EQ(window->cdsParam.RecNo(), 1);
    EXPECT_TRUE(HandlersAttached(window->cdsParam));
    const TVeltoTask* task = Node("apply")->VeltoTask();
    EXPECT_EQ(task->c_pipe, "1,5;3,2;");
    EXPECT_EQ(task->l_limmittimes, 510);
}

TEST_P(TemplateSaveTest, MessageTypesLimitsAndChannelsAsStored) {
    struct Case {
        const char* name;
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
        for (int row = 0; row < window->lbSendPipe->count(); ++row) window->lbSendPipe->item(row)->setCheckState(Qt::Unchecked);
        // "所有通道" wins over channels ticked after it.
        window->lbSendPipe->item(c.allPipes ? 0 : 1)->setCheckState(Qt::Checked);
        if (c.allPipes) window->lbSendPipe->item(2)->setCheckState(Qt::Checked);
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
    window->pcTask->setCurrentWidget(window->tsLimmit);
    EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(BoxTexts(), Texts{"保存直销子模板属性失败，[消息类型]必须选择！"});
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_EQ(window->pcTask->currentWidget(), window->tsProperty);
    EXPECT_NE(LogFileText().find("保存直销子模板属性失败，[消息类型]必须选择！"), std::string::npos);
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "o<VC_NAME>");
    EXPECT_EQ(Column("select c_mediatype from tsms_taskds where l_smsid = 11"), "0,1,");
}

// Each statement stands by itself: a failing step keeps what came before it and runs
// nothing after it.
TEST_P(TemplateSaveTest, AFailingStepKeepsTheEarlierOnes) {
    struct Case {
        const char* name;
        const char* dropped;            // null: the WeChat check fails instead
        const char* box;                // the head of the box
        bool macrosWritten, rowWritten;
    };
    const Case cases[] = {
        {"format macro", "tsms_taskmacrods", "保存直销子模板格式化宏出错: ", false, false},
        {"WeChat check", nullptr, "保存直销子模板微信属性失败，", true, false},
        {"sub-template row", "tsms_taskds", "保存直销子模板属性出错: ", true, false},
        {"parameters", "TSMS_TASKPARAMDS", "保存直销子模板参数出错: ", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform().Execute("update tsms_taskmacrods set c_content = 'before' where l_serial = 2");
        SelectWithEdits();
        window->cbCheckwait->setChecked(true);
        if (c.dropped)
            Platform().Execute(std::string("alter table ") + c.dropped + " rename to kept_aside");
        else
            window->edtWxtaskid->clear();
        EXPECT_FALSE(window->SaveTask(window->tvVeltoTask->currentItem()));
        if (c.dropped) Platform().Execute(std::string("alter table kept_aside rename to ") + c.dropped);
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().text.rfind(c.box, 0), 0u) << boxes.Boxes().back().text;
        EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"),
                  c.macrosWritten ? "O<VC_NAME>" : "before");
        EXPECT_EQ(Column("select c_checkwait from tsms_taskds where l_smsid = 11"), c.rowWritten ? "1" : "");
        EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2"), "own old");
        EXPECT_TRUE(HandlersAttached(window->cdsParam));
        Platform().Execute("update tsms_taskds set c_checkwait = null where l_smsid = 11");
    }
    const std::string log = LogFileText();
    EXPECT_NE(log.find("保存直销子模板格式化宏出错: "), std::string::npos);
    EXPECT_NE(log.find("保存直销子模板参数出错: "), std::string::npos);
}

INSTANTIATE_ON_ENGINES(TemplateSaveTest);

}  // namespace
}  // namespace templatetest
