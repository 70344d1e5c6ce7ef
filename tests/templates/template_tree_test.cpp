/*
 * Fills the template tables through the fixture, opens the window and compares its tree, pages and
 * controls with the rows that went in. Each test inserts its rows before Open(), because opening
 * is what loads the tree, and then finds nodes by their text, so the names within a test have to
 * tell nodes apart. The first group checks the tree itself, the second which pages and commands a
 * node offers, the third what the controls show. Controls can keep values set by the node selected
 * before, so the order of Select calls is part of what several tests check.
 */
#include <gtest/gtest.h>

#include "template_fixture.h"
#include "templates/channels/pipe.h"
#include "templates/controls/record_list_item.h"
#include "templates/model/cust_level.h"

namespace templatetest {
namespace {

using Texts = std::vector<std::string>;

// Reads column 0 of the direct children in tree order, without going deeper, so a comparison also
// checks the sorting. toStdString gives UTF-8, which is what the Chinese literals are compared
// with. The parent must not be null.
Texts ChildTexts(QTreeWidgetItem* parent) {
    Texts texts;
    for (int i = 0; i < parent->childCount(); ++i) texts.push_back(parent->child(i)->text(0).toStdString());
    return texts;
}

// The same for the top level, which has no parent item to ask and is read through the tree widget.
Texts RootTexts(QTreeWidget* tree) {
    Texts texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
    return texts;
}

// Adds nothing to the base fixture, but gives the tree tests a suite name of their own to
// instantiate.
class TemplateTreeTest : public TemplateWindowTest {};

// The masters stand in the reverse of their insertion order, and the sub-templates hang under the
// first one shown, "second row", while the other master stays without children. Types "1" to "3"
// give named categories. Type "4" and the empty type get a category each, both captioned "3",
// which is why they are reached by index, child(3) and child(4), and not by text.
TEST_P(TemplateTreeTest, MastersAtTheTopAndSubTemplatesByCategory) {
    InsertMaster(1, "first row");
    InsertMaster(2, "second row");
    InsertSubTemplate(11, "1", "apply b", {{"l_smsidmain", 20}});
    InsertSubTemplate(12, "1", "apply a", {{"l_smsidmain", 10}, {"c_isuse", "0"}});
    InsertSubTemplate(13, "2", "confirm", {{"c_isuse", db::Value()}});
    InsertSubTemplate(14, "3", "other");
    InsertSubTemplate(15, "4", "unknown type");
    InsertSubTemplate(16, "", "no type");
    Open();

    QTreeWidget* tree = window->tvVeltoTask;
    EXPECT_EQ(RootTexts(tree), (Texts{"second row", "first row"}));
    QTreeWidgetItem* parent = tree->topLevelItem(0);
    EXPECT_EQ(ChildTexts(parent), (Texts{"申请类", "确认类", "其它", "3", "3"}));
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
    EXPECT_TRUE(parent->isExpanded());
    EXPECT_FALSE(parent->child(0)->isExpanded());
    // Opening leaves no node selected, so a test that looks at the pages has to call Select first.
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Within a category by l_smsidmain; images tell enabled and disabled sub-templates.
    EXPECT_EQ(ChildTexts(parent->child(0)), (Texts{"apply a", "apply b"}));
    EXPECT_EQ(ChildTexts(parent->child(3)), (Texts{"unknown type"}));
    EXPECT_EQ(ChildTexts(parent->child(4)), (Texts{"no type"}));
    struct Images { const char* text; int normal, selected; };
    // A master has 0 for both images and a category 2 for both. A sub-template has 4 and 5 when
    // enabled, 6 and 7 when disabled. "confirm" has a NULL c_isuse and counts as disabled, like
    // "apply a" with "0".
    for (const Images& i : {Images{"second row", 0, 0}, Images{"申请类", 2, 2}, Images{"apply b", 4, 5},
                            Images{"apply a", 6, 7}, Images{"confirm", 6, 7}}) {
        SCOPED_TRACE(i.text);
        TaskTreeNode* node = Node(i.text);
        // An ASSERT and not an EXPECT, since the next lines dereference the node.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->ImageIndex(), i.normal);
        EXPECT_EQ(node->SelectedIndex(), i.selected);
    }
    // A category is no row of the table, yet its node carries a sub-template record: the id is -1
    // and c_type holds the code that its children share.
    const TVeltoTask* category = Node("确认类")->VeltoTask();
    EXPECT_EQ(category->l_smsid, -1);
    EXPECT_EQ(category->c_type, "2");
    EXPECT_EQ(Node("second row")->SmsTask()->l_smsid, 2);
    EXPECT_EQ(Node("apply a")->VeltoTask()->l_smsidmain, 10);
}

// With no typed sub-template at all, no category is built and the rows follow the master at the
// top level. This differs from the first test, where one untyped row among typed ones still got a
// category.
TEST_P(TemplateTreeTest, SubTemplatesWithoutAnyTypeStandAsRoots) {
    InsertMaster(1, "master");
    InsertSubTemplate(11, "", "a", {{"c_sendmodel", db::Value()}, {"c_pipe", " 1,2; "}});
    InsertSubTemplate(12, "", "b");
    Open();
    EXPECT_EQ(RootTexts(window->tvVeltoTask), (Texts{"master", "a", "b"}));
    EXPECT_EQ(window->tvVeltoTask->topLevelItem(0)->childCount(), 0);
    const TVeltoTask* a = Node("a")->VeltoTask();
    // A NULL number is read as 0, and the blanks around the channel list are cut off: " 1,2; "
    // becomes "1,2;".
    EXPECT_EQ(a->c_sendmodel, 0);
    EXPECT_EQ(a->c_pipe, "1,2;");
}

// A master row with another c_mastertaskcode does not count as a master, so the tree stays empty
// even though a sub-template exists. The user gets one message, and nothing goes to the log,
// unlike for a failing statement.
TEST_P(TemplateTreeTest, WithoutAMasterTemplateNothingIsLoaded) {
    InsertMaster(1, "not direct sales", {{"c_mastertaskcode", "XX"}});
    InsertSubTemplate(11, "1", "never shown");
    Open();
    EXPECT_EQ(window->tvVeltoTask->topLevelItemCount(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "直销模板不存在，请检查数据！");
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_EQ(LogFileText(), "");
}

TEST_P(TemplateTreeTest, AFailingStatementIsShownAndLoggedAndTheWindowStillOpens) {
    InsertMaster(1, "master");
    // Only the sub-template table goes, so the masters are still read and must stay in the tree
    // when the second read fails.
    Platform().Execute("drop table tsms_taskds");
    Open();
    EXPECT_EQ(RootTexts(window->tvVeltoTask), (Texts{"master"}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix. The text after the prefix is left open and is printed if the check fails.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("读取直销子模板出错: ", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_NE(LogFileText().find(boxes.Boxes()[0].text), std::string::npos);

    // Without this the count of one below would include the message of the first opening.
    boxes.Clear();
    Platform().Execute("drop table tsms_task");
    Open();
    EXPECT_EQ(window->tvVeltoTask->topLevelItemCount(), 0);
    // Both tables are gone by now, yet one message is expected: after the masters fail to load,
    // neither the sub-template error nor the missing-master notice may follow.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("读取直销模板出错: ", 0), 0u) << boxes.Boxes()[0].text;
}

// ---- what each kind of node offers ---------------------------------------------------

struct Offer {
    // The rows of the offers table fill these members by position, so a member added or moved here
    // means changing each row there.
    const char* node;
    bool property, limit, taskProperty, wx, parameter, taskParameter, wxMacro;
    bool contentWx, mediaWx;
    bool isuse, unuse, copy, del;
    // A pointer to member, so that the table can name a page without a window at hand; Check
    // applies it to the window that is open.
    QWidget* TfrmVeltoTask::*front;
};

class NodeOffersTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, and control comes back here.
        // Without this return the inserts would run for a test that is already skipped.
        if (IsSkipped()) return;
        InsertMaster(1, "enabled master");
        InsertSubTemplate(11, "1", "main enabled", {{"c_mediatype", "0,1,"}});
        // Between them the three sub-templates cover c_isuse and c_ismaster: "main enabled" can be
        // copied but not deleted, while a c_ismaster of "0" or NULL makes a row that can be
        // deleted but not copied.
        InsertSubTemplate(12, "1", "copy disabled", {{"c_isuse", "0"}, {"c_ismaster", "0"}});
        InsertSubTemplate(13, "2", "copy without flag", {{"c_ismaster", db::Value()}});
        Open();
    }

    // Selects the node and compares what the window offers with one row of the table. The window
    // is not reset between calls, so the result can depend on the node checked before.
    void Check(const Offer& o) {
        SCOPED_TRACE(o.node);
        Select(o.node);
        const auto tab = [](QTabWidget* pages, QWidget* page) { return pages->isTabVisible(pages->indexOf(page)); };
        EXPECT_EQ(tab(window->pcTask, window->tsProperty), o.property);
        EXPECT_EQ(tab(window->pcTask, window->tsLimmit), o.limit);
        EXPECT_EQ(tab(window->pcTask, window->tsTaskProperty), o.taskProperty);
        EXPECT_EQ(tab(window->pcTask, window->WeChat().tsWx), o.wx);
        EXPECT_EQ(tab(window->pcParameter, window->Params().tsParameter), o.parameter);
        EXPECT_EQ(tab(window->pcParameter, window->Params().tsTaskParameter), o.taskParameter);
        EXPECT_EQ(tab(window->pcParameter, window->WeChat().tsWxMarco), o.wxMacro);
        EXPECT_EQ(tab(window->Content().pgcContent, window->Content().tsContent_wx), o.contentWx);
        // isHidden looks at the widget's own state. isVisible would also be false whenever the
        // page around the box is not in front.
        EXPECT_EQ(!window->cbMediaType_wx->isHidden(), o.mediaWx);
        EXPECT_EQ(window->tbitemIsuse->isVisible(), o.isuse);
        EXPECT_EQ(window->tbitemUnuse->isVisible(), o.unuse);
        EXPECT_EQ(window->actCopy->isVisible(), o.copy);
        EXPECT_EQ(window->tbItemCopy->isVisible(), o.copy);
        EXPECT_EQ(window->actDel->isVisible(), o.del);
        EXPECT_EQ(window->tbItemDel->isVisible(), o.del);
        EXPECT_EQ(window->pcTask->currentWidget(), window.get()->*o.front);
        // In the table taskProperty is set just for the master rows, so it serves as the test for
        // a master.
        const bool master = o.taskProperty;
        EXPECT_EQ(window->pcParameter->currentWidget(), master ? window->Params().tsTaskParameter : window->Params().tsParameter);
        if (!master) {
            EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_dx);
        }
    }
};

TEST_P(NodeOffersTest, PagesItemsAndActionsFollowTheSelectedNode) {
    using W = TfrmVeltoTask;
    // The category keeps the enable item the node before it showed, and "unchanged" rows
    // of the master keep what the sub-template before set.
    const Offer offers[] = {
        {"main enabled", 1, 1, 0, 1, 1, 0, 1, 1, 1, /*isuse*/ 0, 1, /*copy*/ 1, 0, &W::tsProperty},
        {"申请类", 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, &W::tsProperty},
        {"copy disabled", 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, &W::tsProperty},
        {"enabled master", 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, &W::tsTaskProperty},
        {"copy without flag", 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, &W::tsProperty},
        {"确认类", 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, &W::tsProperty},
        {"enabled master", 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, &W::tsTaskProperty},
    };
    // The master is listed twice with different values for contentWx and mediaWx: 1 and 1 after
    // "copy disabled", 0 and 0 after "确认类". Its enable pair does not carry over: it changes from
    // 1, 0 to 0, 1 after the disabled copy. Reordering the rows changes what is expected.
    for (const Offer& o : offers) Check(o);
}

// ---- what the pages show --------------------------------------------------------------

class NodeDetailTest : public TemplateWindowTest {
protected:
    // The list takes ownership of the new item, and the item holds the TPipe record. The row
    // starts unticked, so a tick found later comes from selecting a node.
    void AddPipe(int interface, int channel, const char* name) {
        window->Channels().lbSendPipe->addItem(new RecordListItem<TPipe>(
            name, std::make_unique<TPipe>(TPipe{interface, channel, name})));
        QListWidgetItem* item = window->Channels().lbSendPipe->item(window->Channels().lbSendPipe->count() - 1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Collects texts from top to bottom, so expected values must follow the order of the list and
    // not that of the stored codes.
    Texts Ticked(QListWidget* list) {
        Texts texts;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }
};

struct LimitCase {
    // start and end are minutes since midnight: 480 is shown as 08 00, 1080 as 18 00 and 1439 as
    // 23 59.
    int date, start, end;
    // A limit of 0 days leaves the date box unticked. The time box is unticked for the whole day,
    // 0 to 1439, and ticked as soon as either end differs, as with 5 to 1439 or 0 to 1200.
    bool dateTicked, timeTicked;
    const char* shown;   // date hs ms he me
};

TEST_P(NodeDetailTest, SendLimitsShowAsDaysAndTwoDigitTimes) {
    InsertMaster(1, "master");
    const LimitCase cases[] = {
        {0, 0, 1439, false, false, "0 00 00 23 59"},
        {3, 480, 1080, true, true, "3 08 00 18 00"},
        {365, 0, 1200, true, true, "365 00 00 20 00"},
        {0, 5, 1439, false, true, "0 00 05 23 59"},
    };
    int id = 10;
    for (const LimitCase& c : cases) {
        ++id;
        InsertSubTemplate(id, "1", "limits " + std::to_string(id),
                          {{"l_limmitdate", c.date}, {"l_limmittimes", c.start}, {"l_limmittimee", c.end}});
    }
    Open();
    // Starts the count again so that the names built here, "limits 11" to "limits 14", meet the
    // same cases as in the insert loop.
    id = 10;
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.shown);
        Select("limits " + std::to_string(++id));
        EXPECT_EQ(window->cbUseLimitDate->isChecked(), c.dateTicked);
        EXPECT_EQ(window->cbUseLimitTime->isChecked(), c.timeTicked);
        const QString shown = QStringList{window->edtSendLimitDate->text(), window->edtSendLimitTimeHS->text(),
                                          window->edtSendLimitTimeMS->text(), window->edtSendLimitTimeHE->text(),
                                          window->edtSendLimitTimeME->text()}
                                  .join(' ');
        EXPECT_EQ(shown.toStdString(), c.shown);
    }
}

struct SubTemplateCase {
    // A list of "interface,channel;" pairs. An empty list ticks the row for 0,0. "1,2;3,4;" ticks
    // A2 and C4. "11,2;" ticks nothing, although it contains the text "1,2;", so pairs have to be
    // compared whole.
    const char* pipe;
    // "0," stands for the SMS box and "1," for the WeChat box. The send strategy is shown only
    // when both are set.
    const char* mediatype;
    // "1" and "2" have a caption; "3" and the empty status leave the field blank.
    const char* status;
    Texts ticked;
    bool sms, weChat, strategyShown;
    const char* reviewCaption;
    const char* statusShown;
};

TEST_P(NodeDetailTest, ChannelsMessageTypesAndStatusOfASubTemplate) {
    InsertMaster(1, "master");
    const SubTemplateCase cases[] = {
        {"", "0,1,", "1", {"所有通道"}, true, true, true, "待发短信/微信需要审核", "成功"},
        {"1,2;3,4;", "1,", "2", {"A2", "C4"}, false, true, false, "待发微信需要审核", "失败"},
        {"11,2;", "0,", "3", {}, true, false, false, "待发短信需要审核", ""},
        // Neither type: the review box keeps the caption it had.
        {"3,4;", "", "", {"C4"}, false, false, false, "待发短信需要审核", ""},
    };
    int id = 10;
    for (const SubTemplateCase& c : cases) {
        ++id;
        InsertSubTemplate(id, "1", "sub " + std::to_string(id),
                          {{"c_pipe", c.pipe}, {"c_mediatype", c.mediatype}, {"c_status", c.status},
                           {"c_businflag", "024"}, {"c_functionno", "F1"}, {"c_content", "短信<A>"},
                           {"c_wxtaskid", "WX1"}, {"c_wxurl", "http://x"}, {"c_wxtopcolor", "#173177"},
                           {"c_wxcontent", "{{first.DATA}}"}, {"c_wxsmscontent", "微信"}, {"c_sendmodel", 1},
                           {"c_checkwait", "1"}});
    }
    Open();
    // The window's own list is replaced by channels of this test.
    window->Channels().lbSendPipe->clear();
    // Ticking happens on Select, so rows added after Open() but before the first Select are still
    // matched against c_pipe.
    AddPipe(0, 0, "所有通道");
    AddPipe(1, 2, "A2");
    AddPipe(3, 4, "C4");
    id = 10;
    for (const SubTemplateCase& c : cases) {
        const std::string name = "sub " + std::to_string(++id);
        SCOPED_TRACE(name);
        Select(name);
        EXPECT_EQ(Ticked(window->Channels().lbSendPipe), c.ticked);
        EXPECT_EQ(window->cbMediaType_dx->isChecked(), c.sms);
        EXPECT_EQ(window->cbMediaType_wx->isChecked(), c.weChat);
        EXPECT_EQ(!window->cmbSendModel->isHidden(), c.strategyShown);
        EXPECT_EQ(!window->lblSendModel->isHidden(), c.strategyShown);
        EXPECT_EQ(window->cbCheckwait->text().toStdString(), c.reviewCaption);
        EXPECT_EQ(window->edtStatus->text().toStdString(), c.statusShown);
        EXPECT_EQ(window->edtTaskName->text().toStdString(), name);
        EXPECT_EQ(window->edtTaskId->text(), QString::number(id));
        EXPECT_EQ(window->edtBusinflag->text(), "024");
        EXPECT_EQ(window->edtFunctionNo->text(), "F1");
        EXPECT_EQ(window->Content().redtTaskContent->toPlainText(), "短信<A>");
        EXPECT_EQ(window->Content().redtTaskContentWX->toPlainText(), "微信");
        EXPECT_EQ(window->WeChat().edtWxMarco->toPlainText(), "{{first.DATA}}");
        EXPECT_EQ(window->WeChat().edtWxtaskid->text(), "WX1");
        EXPECT_EQ(window->WeChat().edtWxurl->text(), "http://x");
        EXPECT_EQ(window->WeChat().edtWxtopcolor->text(), "#173177");
        // Checked in all cases, including those where the box is hidden: the stored value is
        // loaded whether or not the strategy is shown.
        EXPECT_EQ(window->cmbSendModel->currentIndex(), 1);
        EXPECT_TRUE(window->cbCheckwait->isChecked());
    }
}

TEST_P(NodeDetailTest, ACategoryEmptiesTheSubTemplateControls) {
    InsertMaster(1, "master");
    InsertSubTemplate(11, "1", "sub", {{"l_limmitdate", 3}, {"c_mediatype", "0,1,"}, {"c_content", "x"},
                                       {"c_wxtaskid", "WX1"}, {"c_wxcontent", "{{a.DATA}}"}, {"c_checkwait", "1"}});
    Open();
    // The window's own list is replaced by channels of this test.
    window->Channels().lbSendPipe->clear();
    AddPipe(0, 0, "所有通道");
    Select("sub");
    // The macro tree and LastContentText are filled by hand, so that finding them empty later
    // proves that the category cleared them.
    window->Content().tvmacro->addTopLevelItem(new QTreeWidgetItem(QStringList{"root"}));
    window->Content().LastContentText = "x";
    int contentChanges = 0;
    // Connected after "sub" was loaded, so loading its text is not counted. The category must then
    // empty the editor without a textChanged signal reaching listeners.
    QObject::connect(window->Content().redtTaskContent, &QTextEdit::textChanged, [&] { ++contentChanges; });

    Select("申请类");
    EXPECT_EQ(contentChanges, 0);
    EXPECT_TRUE(window->Content().LastContentText.empty());
    EXPECT_EQ(window->Content().pgcContent->tabText(window->Content().pgcContent->indexOf(window->Content().tsContent_dx)), "短信模板内容");
    // The casts give the braced list a single element type, which the loop needs if the members
    // are declared with different classes.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(window->edtTaskName), static_cast<QLineEdit*>(window->edtTaskId),
                            static_cast<QLineEdit*>(window->edtSendLimitDate),
                            static_cast<QLineEdit*>(window->edtSendLimitTimeME),
                            static_cast<QLineEdit*>(window->WeChat().edtWxtaskid)})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(window->Content().redtTaskContent->toPlainText().isEmpty());
    EXPECT_TRUE(window->WeChat().edtWxMarco->toPlainText().isEmpty());
    EXPECT_FALSE(window->cbUseLimitDate->isChecked());
    EXPECT_FALSE(window->cbMediaType_dx->isChecked());
    EXPECT_FALSE(window->cbMediaType_wx->isChecked());
    EXPECT_EQ(window->Content().tvmacro->topLevelItemCount(), 0);
    EXPECT_TRUE(Ticked(window->Channels().lbSendPipe).empty());
    // What the sub-template set stays: the review box, and the disable item.
    EXPECT_TRUE(window->cbCheckwait->isChecked());
    EXPECT_TRUE(window->tbitemUnuse->isVisible());
    EXPECT_FALSE(window->tbitemIsuse->isVisible());
}

struct MasterCase {
    // "0" and "2" select the entry with the same index, while an unlisted code such as "5" and an
    // empty value both end at index 3.
    const char* canOrderFrom;
    int orderFromIndex;
    // Looked up by L_SERIAL: 4 shows D4, while 9 and 0 match no department and leave the text
    // empty.
    int depart;
    const char* departShown;
};

TEST_P(NodeDetailTest, AMasterTemplateShowsItsOrderingProperties) {
    Insert("tcustomerlevel", {{"c_levelno", "1"}, {"c_levelname", "L1"}, {"c_type", "1"}});
    Insert("tcustomerlevel", {{"c_levelno", "3"}, {"c_levelname", "L3"}, {"c_type", "1"}});
    // Level 13 guards the matching of "1,3,": L1 and L3 are ticked, and L13 must not be, although
    // it is made of the same digits.
    Insert("tcustomerlevel", {{"c_levelno", "13"}, {"c_levelname", "L13"}, {"c_type", "1"}});
    // Has c_type "2" and so belongs to the second level list, which is ticked from
    // c_ucustomerlevel.
    Insert("tcustomerlevel", {{"c_levelno", "2"}, {"c_levelname", "U2"}, {"c_type", "2"}});
    Insert("TSMS_DEPART", {{"L_SERIAL", 4}, {"C_NAME", "D4"}, {"C_ISDEFAULT", "0"}, {"C_ISUSE", "1"}});
    const MasterCase cases[] = {{"0", 0, 4, "D4"}, {"2", 2, 9, ""}, {"5", 3, 0, ""}, {"", 3, 4, "D4"}};
    int id = 0;
    for (const MasterCase& c : cases) {
        ++id;
        InsertMaster(id, "m" + std::to_string(id),
                     {{"c_canorderfrom", c.canOrderFrom}, {"l_depart", c.depart}, {"c_customerlevel", "1,3,"},
                      {"c_ucustomerlevel", "2,"}, {"c_canorder", "1"}, {"c_meidaOrder", "1"}});
    }
    Open();
    id = 0;
    for (const MasterCase& c : cases) {
        const std::string name = "m" + std::to_string(++id);
        SCOPED_TRACE(name);
        Select(name);
        EXPECT_EQ(window->edtDSTaskName->text().toStdString(), name);
        EXPECT_EQ(window->cbCanOrderFrom->currentIndex(), c.orderFromIndex);
        EXPECT_EQ(window->cmbDepart->currentText().toStdString(), c.departShown);
        EXPECT_EQ(Ticked(window->lbCustomerLevel), (Texts{"L1", "L3"}));
        EXPECT_EQ(Ticked(window->lbUCustomerLevel), (Texts{"U2"}));
        EXPECT_TRUE(window->cbFundCustOrder->isChecked());
        EXPECT_TRUE(window->cbMediaOrder->isChecked());
        // No column for this box is set above, so it shows that the ordering boxes are filled
        // separately.
        EXPECT_FALSE(window->cbProviderOrder->isChecked());
    }
}

// A TEST_P suite runs only when it is instantiated, so a new fixture class needs a line of its own
// here.
INSTANTIATE_ON_ENGINES(TemplateTreeTest);
INSTANTIATE_ON_ENGINES(NodeOffersTest);
INSTANTIATE_ON_ENGINES(NodeDetailTest);

}  // namespace
}  // namespace templatetest
