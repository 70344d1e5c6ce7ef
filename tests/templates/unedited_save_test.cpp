// A save writes back every stored value the operator did not change exactly as it was
// loaded, whatever the controls can show; a changed field is written from its controls; a
// save that stores nothing fails and leaves the records as stored.
#include <gtest/gtest.h>

#include <QTableView>
#include <chrono>
#include <functional>
#include <thread>

#include "template_save_fixture.h"
#include "templates/params/task_param_edit_base.h"

namespace templatetest {
namespace {

class UneditedSaveTest : public TemplateSaveTest {
protected:
    TVeltoTask* Shown() { return MacroTreeNode::Of(window->Content().tvmacro->topLevelItem(0))->VeltoTask(); }
    // An edit of the operator's that has nothing to do with the fields under test.
    void AppendToContent(const QString& text) {
        window->Content().redtTaskContent->moveCursor(QTextCursor::End);
        window->Content().redtTaskContent->insertPlainText(text);
    }
    bool Save() { return window->SaveTask(window->tvVeltoTask->currentItem()); }
    int PipeRow(const std::string& name) {
        for (int i = 0; i < window->Channels().lbSendPipe->count(); ++i)
            if (window->Channels().lbSendPipe->item(i)->text().toStdString() == name) return i;
        ADD_FAILURE() << "no channel " << name;
        return 0;
    }
    // The operator ticks or unticks a channel.
    void ClickPipe(const std::string& name, Qt::CheckState state) {
        window->Channels().lbSendPipe->setCurrentRow(PipeRow(name));
        window->Channels().lbSendPipe->currentItem()->setCheckState(state);
        emit window->Channels().lbSendPipe->itemClicked(window->Channels().lbSendPipe->currentItem());
    }
};

TEST_P(UneditedSaveTest, SubTemplateValuesNobodyEditedAreWrittenBackAsStored) {
    struct Case {
        const char* name;
        const char* column;
        db::Value stored;
    };
    const Case cases[] = {
        {"a channel this workstation does not list", "c_pipe", "1,5;7,1;"},
        {"only a channel this workstation does not list", "c_pipe", "7,1;"},
        {"a send strategy the list does not offer", "c_sendmodel", 2},
        {"message types in another order", "c_mediatype", "1,0,"},
        {"a review flag the box cannot show", "c_checkwait", "2"},
        {"a negative day limit", "l_limmitdate", -3},
        {"a link with blanks around it", "c_wxurl", " http://a.invalid/x "},
        {"a template ID with a quote", "c_wxtaskid", "ab'c"},
        {"a WeChat template with quotes and blanks", "c_wxcontent", " {{a.DATA}} 'x' {{b.DATA}} "},
        {"generated content ending in a blank", "c_wxsmscontent",
         "{{a.DATA}}start1{{a.DATA}}end {{b.DATA}}start2{{b.DATA}}end "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string column = c.column;
        const std::string read = "select " + column + " from tsms_taskds where l_smsid = 11";
        const std::string before = Column(read);
        Platform().Execute("update tsms_taskds set " + column + " = :v where l_smsid = 11", {{"v", c.stored}});
        Open();
        Select("apply");
        AppendToContent("!");
        boxes.Clear();
        EXPECT_TRUE(Save());
        EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
        EXPECT_EQ(Column(read), c.stored.AsString());
        EXPECT_EQ(Column("select c_content from tsms_taskds where l_smsid = 11"), "尊敬的<VC_NAME>!");
        // Shown as stored: nothing the window put into a control counts as an edit.
        if (column == "c_wxtaskid") EXPECT_EQ(window->WeChat().edtWxtaskid->text().toStdString(), "ab'c");
        Platform().Execute("update tsms_taskds set c_content = '尊敬的<VC_NAME>', " + column + " = :v where l_smsid = 11",
                           {{"v", before}});
    }
}

// A field the operator changes is written from its controls; channels the list does not
// offer stay behind the listed ones, and a strategy is kept until one is chosen.
TEST_P(UneditedSaveTest, ChangedControlsWriteTheirFieldAndKeepWhatTheyCannotShow) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* pipe;
        const char* mediatype;
        int sendModel;
    };
    const Case cases[] = {
        {"a listed channel ticked", [this] { ClickPipe("三号二", Qt::Checked); },
         "1,5;3,2;7,1;", "0,1,", 2},
        {"the listed channel unticked", [this] { ClickPipe("一号五", Qt::Unchecked); }, "7,1;",
         "0,1,", 2},
        {"all channels ticked", [this] { ClickPipe("所有通道", Qt::Checked); }, "", "0,1,", 2},
        {"a strategy chosen", [this] { window->cmbSendModel->setCurrentIndex(0); }, "1,5;7,1;",
         "0,1,", 0},
        {"WeChat unticked", [this] { window->cbMediaType_wx->setChecked(false); }, "1,5;7,1;", "0,",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform().Execute("update tsms_taskds set c_pipe = '1,5;7,1;', c_sendmodel = 2, c_mediatype = '0,1,' "
                           "where l_smsid = 11");
        Open();
        Select("apply");
        EXPECT_EQ(window->cmbSendModel->currentIndex(), -1);
        c.edit();
        boxes.Clear();
        EXPECT_TRUE(Save());
        EXPECT_EQ(Column("select c_pipe from tsms_taskds where l_smsid = 11"), c.pipe);
        EXPECT_EQ(Column("select c_mediatype from tsms_taskds where l_smsid = 11"), c.mediatype);
        EXPECT_EQ(Column("select c_sendmodel from tsms_taskds where l_smsid = 11"), std::to_string(c.sendModel));
    }
}

TEST_P(UneditedSaveTest, MasterLevelsAndDepartmentAreKeptUnlessTheirListChanges) {
    Insert("TSMS_DEPART", {{"L_SERIAL", 8}, {"C_NAME", "撤销部"}, {"C_ISDEFAULT", "0"}, {"C_ISUSE", "0"}});
    struct Case {
        const char* name;
        std::function<void(TfrmVeltoTask&)> edit;
        const char* levels;
        const char* potentialLevels;
        const char* depart;
    };
    const Case cases[] = {
        {"another box changed", [](TfrmVeltoTask& w) { w.cbFundCustOrder->setChecked(true); }, "1,5,", "3,1,", "8"},
        {"a level ticked", [](TfrmVeltoTask& w) { w.lbCustomerLevel->item(1)->setCheckState(Qt::Checked); }, "1,2,",
         "3,1,", "8"},
        {"a potential-customer level unticked",
         [](TfrmVeltoTask& w) { w.lbUCustomerLevel->item(0)->setCheckState(Qt::Unchecked); }, "1,5,", "3,", "8"},
        {"a department chosen", [](TfrmVeltoTask& w) { w.cmbDepart->setCurrentIndex(1); }, "1,5,", "3,1,", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform().Execute("update tsms_task set c_customerlevel = '1,5,', c_ucustomerlevel = '3,1,', l_depart = 8 "
                           "where l_smsid = 1");
        Open();
        Select("master");
        EXPECT_EQ(window->cmbDepart->currentIndex(), 0);
        c.edit(*window);
        boxes.Clear();
        EXPECT_TRUE(Save());
        EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
        EXPECT_EQ(Column("select c_customerlevel from tsms_task where l_smsid = 1"), c.levels);
        EXPECT_EQ(Column("select c_ucustomerlevel from tsms_task where l_smsid = 1"), c.potentialLevels);
        EXPECT_EQ(Column("select l_depart from tsms_task where l_smsid = 1"), c.depart);
    }
}

// Passing over parameter rows changes none of them; only a row the operator edited is
// written from its editor.
TEST_P(UneditedSaveTest, ParameterRowsPassedOverKeepTheirStoredValues) {
    const std::string choices = "select '1-一' from dual union all select '2-二' from dual";
    struct Case {
        const char* name;
        const char* type;
        const char* value;
        std::string valueList;
    };
    const Case cases[] = {
        {"multi-choice without a list", "5", "1;2;", ""},
        {"multi-choice with a code no longer offered", "5", "1;9;", choices},
        {"multi-choice in another order", "5", "2;1;", choices},
        {"multi-choice with a blank", "5", "1; 2;", choices},
        {"text with blanks around it", "1", " 尾部空格 ", ""},
        {"text with a quote", "1", "O'Neil", ""},
        {"choice not offered", "2", "7", "1-一;2-二;"},
    };
    int serial = 10;
    for (const Case& c : cases)
        Insert("TSMS_TASKPARAMDS", {{"L_TASKID", 11}, {"L_SERIAL", serial++}, {"C_TYPE", c.type},
                                    {"C_PARAMNAME", c.name}, {"C_VALUE", c.value}, {"C_VALUELIST", c.valueList}});
    Open();
    Select("apply");
    QTableView* grid = window->Params().gridParam->View();
    for (int row = 0; row < window->Params().cdsParam.RecordCount(); ++row) grid->selectRow(row);
    // The sub-template's own row, edited in its editor.
    for (int row = 0; row < window->Params().cdsParam.RecordCount(); ++row)
        if (window->Params().gridParam->FieldValue(row, "C_PARAMNAME") == "p2") grid->selectRow(row);
    window->Params().CurParamEditor->SetValue("own new");
    grid->selectRow(0);
    EXPECT_TRUE(Save());
    serial = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = " + std::to_string(serial++)), c.value);
    }
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2"), "own new");
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 1"), "general old");
}

// Another session deleted the row a save updates: the save fails as a whole, with the
// step's error head and the reason, and says nothing of success.
TEST_P(UneditedSaveTest, AnUpdateMatchingNoRowFailsTheSave) {
    struct Case {
        const char* name;
        const char* node;
        const char* deleting;
        const char* head;
    };
    const Case cases[] = {
        {"sub-template row", "apply", "delete from tsms_taskds where l_smsid = 11", "保存直销子模板属性出错: "},
        {"own parameter row", "apply", "delete from TSMS_TASKPARAMDS where L_SERIAL = 2", "保存直销子模板参数出错: "},
        {"format macro row", "apply", "delete from tsms_taskmacrods where l_serial = 2", "保存直销子模板格式化宏出错: "},
        {"master format row", "master", "delete from tsms_task_datafmt where l_serial = 2", "保存直销模板参数出错: "},
        {"master row", "master", "delete from tsms_task where l_smsid = 1", "保存直销模板属性出错: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Select(c.node);
        window->cbCheckwait->setChecked(true);
        window->cbFundCustOrder->setChecked(true);
        Platform().Execute(c.deleting);
        const std::string before = StoredRows();
        boxes.Clear();
        EXPECT_FALSE(Save());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text.rfind(std::string(c.head) + "记录已不存在，请刷新后重试", 0), 0u)
            << boxes.Boxes()[0].text;
        EXPECT_EQ(StoredRows(), before);
        // The record stays as stored; the box stays ticked for another try.
        if (TVeltoTask* task = Node(c.node)->VeltoTask()) EXPECT_EQ(task->c_checkwait, "");
        if (TSmsTask* master = Node(c.node)->SmsTask()) EXPECT_FALSE(master->c_canorder);
        EXPECT_TRUE((c.node == std::string("master") ? window->cbFundCustOrder : window->cbCheckwait)->isChecked());
        TearDown();
        SetUp();
    }
}

// A failed save leaves the in-memory records as stored while the controls keep the edits;
// mended, the same save goes through; left and selected again, the node shows the database.
TEST_P(UneditedSaveTest, AFailedSaveLeavesTheRecordAsStoredAndTheEditsInTheControls) {
    Open();
    Select("apply");
    ClickPipe("三号二", Qt::Checked);
    window->cbCheckwait->setChecked(true);
    AppendToContent("!");
    Platform().Execute("alter table tsms_taskds rename to kept_aside");
    EXPECT_FALSE(Save());
    Platform().Execute("alter table kept_aside rename to tsms_taskds");
    const TVeltoTask* task = Node("apply")->VeltoTask();
    EXPECT_EQ(task->c_pipe, "1,5;");
    EXPECT_EQ(task->c_checkwait, "");
    EXPECT_EQ(task->c_content, "尊敬的<VC_NAME>");
    EXPECT_EQ(window->Channels().lbSendPipe->item(PipeRow("三号二"))->checkState(), Qt::Checked);
    EXPECT_EQ(Shown()->c_content, "尊敬的<VC_NAME>!");

    boxes.Clear();
    EXPECT_TRUE(Save());
    EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
    EXPECT_EQ(Column("select c_pipe from tsms_taskds where l_smsid = 11"), "1,5;3,2;");
    EXPECT_EQ(task->c_pipe, "1,5;3,2;");
    EXPECT_EQ(task->c_content, "尊敬的<VC_NAME>!");

    // Failed again, then left: what comes back is what the database holds.
    ClickPipe("三号二", Qt::Unchecked);
    AppendToContent("?");
    Platform().Execute("alter table tsms_taskds rename to kept_aside");
    EXPECT_FALSE(Save());
    Platform().Execute("alter table kept_aside rename to tsms_taskds");
    Select("other apply");
    Select("apply");
    EXPECT_EQ(window->Channels().lbSendPipe->item(PipeRow("三号二"))->checkState(), Qt::Checked);
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "尊敬的<VC_NAME>!");
}

// The quote guards leave a value the window shows as it is, and that display is no edit;
// what the operator types or pastes loses its quotes.
TEST_P(UneditedSaveTest, ShownValuesKeepTheirQuotesUntilTheOperatorEditsThem) {
    Platform().Execute("update tsms_taskds set c_wxtaskid = :id, c_wxurl = :url, c_content = :content, "
                       "c_wxcontent = :wx where l_smsid = 11",
                       {{"id", "ab'c"}, {"url", "u'rl"}, {"content", "it's <VC_NAME>"},
                        {"wx", "{{a.DATA}} {{b.DATA}} 'x'"}});
    Platform().Execute("update TSMS_TASKPARAMDS set C_VALUE = :v where L_SERIAL = 2", {{"v", "O'Neil"}});
    Open();
    Select("apply");
    window->Params().gridParam->View()->selectRow(1);
    struct Case {
        const char* name;
        QString shown;
        const char* stored;
    };
    const Case cases[] = {
        {"template ID", window->WeChat().edtWxtaskid->text(), "ab'c"},
        {"link", window->WeChat().edtWxurl->text(), "u'rl"},
        {"SMS content", window->Content().redtTaskContent->toPlainText(), "it's <VC_NAME>"},
        {"WeChat template", window->WeChat().edtWxMarco->toPlainText(), "{{a.DATA}} {{b.DATA}} 'x'"},
        {"parameter", QString::fromStdString(window->Params().CurParamEditor->GetValue()), "O'Neil"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown.toStdString(), c.stored) << c.name;
    window->cbCheckwait->setChecked(true);
    window->Params().gridParam->View()->selectRow(0);
    EXPECT_TRUE(Save());
    EXPECT_EQ(Column("select c_wxtaskid from tsms_taskds where l_smsid = 11"), "ab'c");
    EXPECT_EQ(Column("select c_content from tsms_taskds where l_smsid = 11"), "it's <VC_NAME>");
    EXPECT_EQ(Column("select c_wxcontent from tsms_taskds where l_smsid = 11"), "{{a.DATA}} {{b.DATA}} 'x'");
    EXPECT_EQ(Column("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2"), "O'Neil");

    // Pasted at the end: the edit's text loses its quotes and is written as the operator left it.
    window->WeChat().edtWxurl->end(false);
    window->WeChat().edtWxurl->insert("/x'");
    EXPECT_EQ(window->WeChat().edtWxurl->text().toStdString(), "url/x");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Column("select c_wxurl from tsms_taskds where l_smsid = 11"), "url/x");
    EXPECT_EQ(Column("select c_wxtaskid from tsms_taskds where l_smsid = 11"), "ab'c");
}

// Each content editor compares with its own last text: an SMS edit that makes the SMS
// content equal the WeChat content shown last is taken all the same.
TEST_P(UneditedSaveTest, EachContentEditorKeepsItsOwnLastText) {
    Open();
    Select("apply");
    const QString weChat = window->Content().redtTaskContentWX->toPlainText();
    window->Content().redtTaskContent->setPlainText(weChat);
    EXPECT_EQ(Shown()->c_content, weChat.toStdString());
    EXPECT_TRUE(Save());
    EXPECT_EQ(Column("select c_content from tsms_taskds where l_smsid = 11"), weChat.toStdString());
}

// A save that the server's end of the connection broke brings the host's connection back:
// the operator saves again and it goes through, and so do the other actions.
TEST_P(UneditedSaveTest, ASaveLostWithTheConnectionReconnects) {
    if (EngineName() != "PostgreSQL") GTEST_SKIP() << "only a server connection can be lost";
    Open();
    Select("apply");
    window->cbCheckwait->setChecked(true);
    const int64_t pid = Platform().Select("select pg_backend_pid()").Row(0)[0].AsInteger();
    db::Connection admin(ConnectionString());
    ASSERT_EQ(admin.Select("select pg_terminate_backend(:pid)", {{"pid", pid}}).Row(0)[0].AsInteger(), 1);
    for (int i = 0; i < 2000; ++i) {
        if (admin.Select("select count(*) from pg_stat_activity where pid = :pid", {{"pid", pid}}).Row(0)[0].AsInteger() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    boxes.Clear();
    EXPECT_FALSE(Save());
    const Texts shown = BoxTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("保存直销子模板", 0), 0u) << shown[0];
    EXPECT_EQ(shown[1], "与数据库的连接已断开，已重新连接，请再次保存");
    EXPECT_NE(LogFileText().find("与数据库的连接已断开，已重新连接，请再次保存"), std::string::npos);

    boxes.Clear();
    EXPECT_TRUE(Save());
    EXPECT_EQ(BoxTexts(), Texts{"保存成功！"});
    EXPECT_EQ(Column("select c_checkwait from tsms_taskds where l_smsid = 11"), "1");
    boxes.Clear();
    window->actUnuse->trigger();
    EXPECT_EQ(BoxTexts(), Texts{"停用[apply]成功！"});
}

INSTANTIATE_ON_ENGINES(UneditedSaveTest);

}  // namespace
}  // namespace templatetest
