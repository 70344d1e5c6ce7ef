#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "procedure_override.h"
#include "schema/pkg_sms_task.h"
#include "schema/platform_schema.h"
#include "template_fixture.h"

namespace templatetest {
namespace {

using Texts = std::vector<std::string>;

class TaskStateActionsTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        if (IsSkipped()) return;
        InsertMaster(1, "master");
        Insert("tsmsbusinessflag", {{"l_smsid", 1}, {"c_isuse", "1"}});
        InsertSubTemplate(11, "1", "apply main");
        InsertSubTemplate(12, "1", "apply copy", {{"l_smsidmain", 11}, {"c_ismaster", "0"}, {"c_isuse", "0"}});
        InsertSubTemplate(21, "2", "confirm main");
    }

    void GrantTaskEdit() {
        Insert("cvi_right", {{"c_rightcode", "TaskEdit"}, {"c_rightname", "直销短信任务维护"},
                             {"c_sysname", "OPALDESK"}, {"c_class", "SMS"}});
        Insert("cvi_user", {{"l_userid", 1}, {"c_usercode", "admin"}});
        Insert("cvi_usergroup", {{"l_userid", 1}, {"l_groupid", 10}});
        Insert("cvi_groupright", {{"c_rightcode", "TaskEdit"}, {"L_GROUPID", 10}, {"C_FLAG", "0"}});
    }

    Texts Children(const std::string& parent) {
        Texts texts;
        TaskTreeNode* node = Node(parent);
        for (int i = 0; node && i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
        return texts;
    }
};

TEST_P(TaskStateActionsTest, EnableAndDisableWriteTheRowAndSwitchTheWindow) {
    struct Case {
        const char* node;
        bool enable;
        const char* box;
        int image;      // -1: the master keeps its own
    };
    const Case cases[] = {
        {"master", false, "停用直销模板成功！", -1},
        {"master", true, "启用直销模板成功！", -1},
        {"apply copy", true, "启用[apply copy]成功！", 4},
        {"apply copy", false, "停用[apply copy]成功！", 6},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.enable ? " enable" : " disable"));
        Select(c.node);
        boxes.Clear();
        (c.enable ? window->actIsuse : window->actUnuse)->trigger();
        EXPECT_EQ(BoxTexts(), Texts{c.box});
        EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
        EXPECT_EQ(window->tbitemIsuse->isVisible(), !c.enable);
        EXPECT_EQ(window->tbitemUnuse->isVisible(), c.enable);
        const std::string flag = c.enable ? "1" : "0";
        TaskTreeNode* node = Node(c.node);
        if (c.image < 0) {
            EXPECT_EQ(Column("select c_isuse from tsms_task where l_smsid = 1"), flag);
            EXPECT_EQ(Column("select c_isuse from tsmsbusinessflag where l_smsid = 1"), flag);
            EXPECT_EQ(node->SmsTask()->c_isuse, c.enable);
            EXPECT_EQ(node->ImageIndex(), 0);
        } else {
            EXPECT_EQ(Column("select c_isuse from tsms_taskds where l_smsid = 12"), flag);
            EXPECT_EQ(node->VeltoTask()->c_isuse, flag);
            EXPECT_EQ(node->ImageIndex(), c.image);
            EXPECT_EQ(node->SelectedIndex(), c.image + 1);
        }
    }
    EXPECT_EQ(Column("select c_isuse from tsms_taskds where l_smsid = 11"), "1");
}

TEST_P(TaskStateActionsTest, OnACategoryOrWithNothingSelectedNothingHappens) {
    Open();
    window->actUnuse->trigger();
    Select("申请类");
    window->actUnuse->trigger();
    window->actIsuse->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Column("select count(*) from tsms_taskds where c_isuse = '1'"), "2");
}

TEST_P(TaskStateActionsTest, AFailedSecondMasterUpdateLeavesTheWindowAsItWas) {
    Open();
    Select("master");
    Platform().Execute("drop table tsmsbusinessflag");
    window->actUnuse->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string text = boxes.Boxes()[0].text;
    EXPECT_EQ(text.rfind("停用直销模板出错2：", 0), 0u) << text;
    EXPECT_NE(text.find("ORA-00942"), std::string::npos) << text;
    EXPECT_EQ(Column("select c_isuse from tsms_task where l_smsid = 1"), "0");
    EXPECT_TRUE(Node("master")->SmsTask()->c_isuse);
    EXPECT_TRUE(window->tbitemUnuse->isVisible());
    EXPECT_FALSE(window->tbitemIsuse->isVisible());
    const std::string log = LogFileText();
    EXPECT_NE(log.find(text), std::string::npos);
    EXPECT_NE(log.find("update tsmsbusinessflag set c_isuse = :c_isuse"), std::string::npos);
}

TEST_P(TaskStateActionsTest, AFailedSubTemplateUpdateChangesNothing) {
    Open();
    Select("apply copy");
    Platform().Execute("drop table tsms_taskds");
    window->actIsuse->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("启用直销子模板出错：", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(Node("apply copy")->VeltoTask()->c_isuse, "0");
    EXPECT_EQ(Node("apply copy")->ImageIndex(), 6);
    EXPECT_TRUE(window->tbitemIsuse->isVisible());
    EXPECT_NE(LogFileText().find("update tsms_taskds set c_isuse = :c_isuse"), std::string::npos);
}

TEST_P(TaskStateActionsTest, CopyNeedsASubTemplate) {
    Open();
    window->actCopy->trigger();
    Select("申请类");
    window->actCopy->trigger();
    Select("master");
    window->actCopy->trigger();
    EXPECT_EQ(BoxTexts(), Texts(3, "请选择要复制的模板"));
    EXPECT_EQ(Column("select count(*) from tsms_taskds"), "3");
}

TEST_P(TaskStateActionsTest, TheCopyStandsRightAfterTheSelectedNodeAndIsSelected) {
    std::string user;
    int64_t source = 0;
    ProcedureOverride copy("pkg_sms_task.copyTaskDS", [&](db::ProcedureCall& call) {
        user = call.Input("p_user").AsString();
        source = call.Input("p_smsid").AsInteger();
        call.connection().Execute(
            "insert into tsms_taskds (l_smsid, c_type, c_taskname, c_isuse, l_smsidmain, c_ismaster, c_mediatype) "
            "values (57, '1', 'the copy', '0', 30, '0', '0,')");
        call.SetOutput("p_newsmsid", 57);
        call.SetOutput("p_success", 1);
        call.SetOutput("p_error", "");
    });
    Platform().Execute("update tsms_taskds set l_smsidmain = 30 where l_smsid = 11");
    Open();
    Select("apply main");
    window->actCopy->trigger();

    EXPECT_EQ(user, "admin");
    EXPECT_EQ(source, 30);
    EXPECT_EQ(Children("申请类"), (Texts{"apply copy", "apply main", "the copy"}));
    TaskTreeNode* added = Node("the copy");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(window->tvVeltoTask->currentItem(), added);
    EXPECT_EQ(added->ImageIndex(), 10);
    EXPECT_EQ(added->SelectedIndex(), 11);
    EXPECT_EQ(added->VeltoTask()->l_smsid, 57);
    EXPECT_EQ(added->VeltoTask()->c_typename, "申请类");
    // The node handling has shown the copy.
    EXPECT_EQ(window->edtTaskId->text(), "57");
    EXPECT_EQ(BoxTexts(), Texts{"复制任务成功！"});
}

// The copy has the parameters of its source sub-template as its own, beside the general ones.
TEST_P(TaskStateActionsTest, TheCopyHasTheParametersOfItsSource) {
    for (const auto& [task, serial, value] : {std::tuple{0, 1, "general"}, {11, 2, "own"}, {21, 3, "other"}})
        Insert("TSMS_TASKPARAMDS", {{"L_TASKID", task}, {"L_SERIAL", serial}, {"C_TYPE", "1"},
                                    {"C_PARAMNAME", std::string("p") + value}, {"C_VALUE", value}});
    Open();
    Select("apply main");
    window->actCopy->trigger();
    ASSERT_EQ(BoxTexts(), Texts{"复制任务成功！"});
    const int copy = window->edtTaskId->text().toInt();
    EXPECT_GT(copy, 21);
    Texts shown;
    for (int row = 0; row < window->Params().gridParam->RecordCount(); ++row)
        shown.push_back(window->Params().gridParam->FieldValue(row, "C_VALUE"));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Texts{"general", "own"}));
    EXPECT_EQ(Column("select count(*) from TSMS_TASKPARAMDS where L_TASKID = " + std::to_string(copy)), "1");
    EXPECT_EQ(Column("select count(*) from TSMS_TASKPARAMDS"), "4");
}

TEST_P(TaskStateActionsTest, CopyOfTheLastSubTemplateOfACategoryEndsTheCategory) {
    InsertSubTemplate(13, "1", "apply later", {{"l_smsidmain", 13}});
    Open();
    Select("apply later");
    window->actCopy->trigger();
    EXPECT_EQ(BoxTexts(), Texts{"复制任务成功！"});
    EXPECT_EQ(Children("申请类"), (Texts{"apply main", "apply copy", "apply later", "apply later"}));
    const TVeltoTask* copy = TaskTreeNode::Of(window->tvVeltoTask->currentItem())->VeltoTask();
    EXPECT_GT(copy->l_smsid, 21);
    EXPECT_EQ(copy->l_smsidmain, 13);
    EXPECT_EQ(copy->c_ismaster, "0");
    EXPECT_EQ(Column("select c_taskname from tsms_taskds where l_smsid = " + std::to_string(copy->l_smsid)),
              "apply later");
    EXPECT_EQ(Children("确认类"), Texts{"confirm main"});
}

TEST_P(TaskStateActionsTest, OnlyASuccessOfOneCountsAsACopy) {
    for (int success : {0, 2}) {
        SCOPED_TRACE(success);
        ProcedureOverride copy("pkg_sms_task.copyTaskDS", [success](db::ProcedureCall& call) {
            call.SetOutput("p_newsmsid", 11);
            call.SetOutput("p_success", success);
            call.SetOutput("p_error", "拒绝");
        });
        Open();
        Select("apply main");
        boxes.Clear();
        window->actCopy->trigger();
        EXPECT_EQ(BoxTexts(), Texts{"复制apply main任务出错：拒绝"});
        EXPECT_EQ(Children("申请类"), (Texts{"apply main", "apply copy"}));
    }
    // Done, but the new number has no row: no node and no message.
    ProcedureOverride copy("pkg_sms_task.copyTaskDS", [](db::ProcedureCall& call) {
        call.SetOutput("p_newsmsid", 999);
        call.SetOutput("p_success", 1);
        call.SetOutput("p_error", "");
    });
    Open();
    Select("apply main");
    boxes.Clear();
    window->actCopy->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Children("申请类"), (Texts{"apply main", "apply copy"}));
}

TEST_P(TaskStateActionsTest, CopyFailuresAreShownAndLogged) {
    Open();
    Select("apply main");
    schema::DropPackage(Platform(), schema::kSmsTaskPackage);
    window->actCopy->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string raised = boxes.Boxes()[0].text;
    EXPECT_EQ(raised.rfind("复制模板[apply main]出错：", 0), 0u) << raised;
    EXPECT_NE(LogFileText().find(raised), std::string::npos);

    // The copy is made, but reading it back fails.
    schema::SetPackageDate(Platform(), schema::kSmsTaskPackage, schema::kSmsTaskPublishedDate);
    ProcedureOverride copy("pkg_sms_task.copyTaskDS", [](db::ProcedureCall& call) {
        call.connection().Execute("drop table tsms_taskds");
        call.SetOutput("p_newsmsid", 58);
        call.SetOutput("p_success", 1);
        call.SetOutput("p_error", "");
    });
    boxes.Clear();
    window->actCopy->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("复制直销模板出错: ", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_NE(LogFileText().find(boxes.Boxes()[0].text), std::string::npos);
    EXPECT_EQ(Children("申请类"), (Texts{"apply main", "apply copy"}));
}

TEST_P(TaskStateActionsTest, DeleteWithoutTheRightShowsOnlyTheRefusal) {
    Open();
    Select("apply copy");
    window->actDel->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(Column("select count(*) from tsms_taskds where l_smsid = 12"), "1");
    EXPECT_NE(Node("apply copy"), nullptr);
}

TEST_P(TaskStateActionsTest, DeleteAsksAndRemovesTheCopy) {
    GrantTaskEdit();
    Open();
    window->actDel->trigger();
    EXPECT_EQ(BoxTexts(), Texts{"请选择要删除的直销短信任务！"});

    // Not a sub-template: nothing asked.
    Select("master");
    boxes.Clear();
    window->actDel->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());

    Select("apply copy");
    boxes.QueueAnswer(ui::Answer::No);
    window->actDel->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "确实要删除[apply copy]任务吗？");
    EXPECT_EQ(boxes.Boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(boxes.Boxes()[0].icon, ui::Icon::Information);
    EXPECT_EQ(Column("select count(*) from tsms_taskds where l_smsid = 12"), "1");

    boxes.Clear();
    window->actDel->trigger();
    EXPECT_EQ(BoxTexts(), (Texts{"确实要删除[apply copy]任务吗？", "删除[apply copy]任务成功！"}));
    EXPECT_EQ(Column("select count(*) from tsms_taskds where l_smsid = 12"), "0");
    EXPECT_EQ(Children("申请类"), Texts{"apply main"});
}

TEST_P(TaskStateActionsTest, ARefusedDeleteKeepsTheNode) {
    GrantTaskEdit();
    Open();
    Select("apply main");
    window->actDel->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    const std::string text = boxes.Boxes()[1].text;
    EXPECT_EQ(text.rfind("删除[apply main]任务出错：", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("删除[apply main]任务出错：").size());
    EXPECT_NE(LogFileText().find(text), std::string::npos);
    EXPECT_EQ(Children("申请类"), (Texts{"apply main", "apply copy"}));
}

TEST_P(TaskStateActionsTest, EverySuccessButZeroCountsAsADelete) {
    GrantTaskEdit();
    struct Case {
        int success;
        bool deleted;
    };
    for (const Case c : {Case{2, true}, Case{-1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.success);
        ProcedureOverride del("pkg_sms_task.delTaskDS", [c](db::ProcedureCall& call) {
            call.SetOutput("p_success", c.success);
            call.SetOutput("p_error", "不允许");
        });
        Open();
        Select("apply copy");
        boxes.Clear();
        window->actDel->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[1].text, c.deleted ? "删除[apply copy]任务成功！" : "删除[apply copy]任务出错：不允许");
        EXPECT_EQ(Children("申请类").size(), c.deleted ? 1u : 2u);
    }
}

INSTANTIATE_ON_ENGINES(TaskStateActionsTest);

}  // namespace
}  // namespace templatetest
