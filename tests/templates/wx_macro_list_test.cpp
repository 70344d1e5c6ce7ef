/*
 * Tests the WeChat macro list of the template window from loading to saving: rows inserted into
 * TWX_SMSTASKDS_MACRO come up when a sub-template is selected, the operator's actions change the
 * data set cdsWxMacro, and SaveWxMacros writes it back. Further tests cover what depends on that
 * list, such as the insert submenu and the marker colours in the generated text, and how the
 * WeChat pages follow each other. Rows have to be in the table before the node is selected,
 * because the selection is what reads them. Message boxes and colour dialogs are answered from
 * queues, so queue an answer before the click that needs it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTableView>

#include "content_test_support.h"
#include "support/color_answerer.h"
#include "support/ui_driver.h"
#include "template_fixture.h"
#include "templates/content/message_char_count.h"

namespace templatetest {
namespace {

using Texts = std::vector<std::string>;

// Fixture with two sub-templates under one master: 11 is "apply", the one most tests work on, and
// 12 is "other", used to see what a change of selection does.
class WxMacroListTest : public TemplateWindowTest {
protected:
    // An empty name is stored as a default db::Value instead of an empty string; ListRows still
    // reads it back as "".
    void WxMacro(int smsid, int order, const std::string& macro, const std::string& colour,
                 const std::string& name = "") {
        Insert("TWX_SMSTASKDS_MACRO", {{"L_SMSID", smsid},
                                       {"L_ORDER", order},
                                       {"C_WX_MACRO", macro},
                                       {"C_WX_MACRONAME", name.empty() ? db::Value() : db::Value(name)},
                                       {"C_COLOR", colour}});
    }

    // Call WxMacro first, since the final Select loads the list. The extra columns go to
    // sub-template 11 alone.
    void OpenOn(const Row& more = {}) {
        InsertMaster(1, "master");
        InsertSubTemplate(11, "1", "apply", more);
        InsertSubTemplate(12, "1", "other");
        Open();
        Select("apply");
    }

    // Field values of the list, one row per line: macro, colour and name.
    std::vector<Texts> ListRows() {
        // A record holds name, macro and colour at 0, 1 and 2, so the indexes 1, 2, 0 below put
        // the macro first.
        std::vector<Texts> rows;
        const TClientDataSet& list = window->WeChat().cdsWxMacro;
        for (int i = 0; i < list.RecordCount(); ++i)
            rows.push_back({list.Record(i)[1].AsString(), list.Record(i)[2].AsString(), list.Record(i)[0].AsString()});
        return rows;
    }

    // Reads the table instead of the window, with L_ORDER in front, so a test can tell what was
    // saved from what is merely shown. The sort makes the comparison independent of the order the
    // engine returns rows in.
    std::vector<Texts> StoredRows(int smsid) {
        std::vector<Texts> rows;
        const db::Rows stored = Platform().Select(
            "select L_ORDER, C_WX_MACRO, C_COLOR, C_WX_MACRONAME from TWX_SMSTASKDS_MACRO where L_SMSID = :id order by "
            "L_ORDER",
            {{"id", smsid}});
        for (size_t i = 0; i < stored.Count(); ++i)
            rows.push_back({stored.Row(i)[0].AsString(), stored.Row(i)[1].AsString(), stored.Row(i)[2].AsString(),
                            stored.Row(i)[3].AsString()});
        return rows;
    }

    void SetTemplateContent(const char* text) { window->WeChat().edtWxMarco->setPlainText(QString::fromUtf8(text)); }
};

TEST_P(WxMacroListTest, ListFollowsTheSelectedSubTemplate) {
    // Inserted with order 2 before order 1, so the expected a, b sequence can come only from
    // sorting by L_ORDER.
    WxMacro(11, 2, "{{b.DATA}}", "#00FF00", "nb");
    WxMacro(11, 1, "{{a.DATA}}", "#FF0000");
    WxMacro(12, 1, "{{z.DATA}}", "#173177");
    OpenOn();
    EXPECT_EQ(ListRows(), (std::vector<Texts>{{"{{a.DATA}}", "#FF0000", ""}, {"{{b.DATA}}", "#00FF00", "nb"}}));
    // Record numbers start at 0: loading leaves the first record current.
    EXPECT_EQ(window->WeChat().cdsWxMacro.RecNo(), 0);
    ui::DataGrid* grid = window->WeChat().gridWxMacro;
    // The name is a field of the list but has no column in the grid.
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->Column(0).Title, "宏");
    EXPECT_EQ(grid->Column(0).Width, 200);
    EXPECT_EQ(grid->Column(1).Title, "颜色号");
    EXPECT_EQ(grid->Column(1).Width, 60);
    EXPECT_EQ(grid->RecordCount(), 2);
    EXPECT_EQ(grid->FieldValue(1, "C_COLOR"), "#00FF00");

    Select("other");
    EXPECT_EQ(ListRows(), (std::vector<Texts>{{"{{z.DATA}}", "#173177", ""}}));
    // A category keeps the list as it was.
    Select("申请类");
    EXPECT_EQ(ListRows().size(), 1u);
}

TEST_P(WxMacroListTest, ExtractionReplacesTheListAfterAsking) {
    WxMacro(11, 1, "{{a.DATA}}", "#FF0000");
    OpenOn();
    // Nothing to extract: no question.
    for (const char* nothing : {"", "  \n", "no placeholders", "{{b.data}}"}) {
        SetTemplateContent(nothing);
        window->WeChat().btnGetWXMarco->click();
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    SetTemplateContent(" {{a.DATA}} {{x.data}} {{b.DATA}} ");
    // Refusing the question must leave the single row as it was. The next click has no queued
    // answer and is expected to go ahead.
    boxes.QueueAnswer(ui::Answer::No);
    window->WeChat().btnGetWXMarco->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "提取宏将覆盖当前配置的微信宏，是否继续？");
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_EQ(boxes.Boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ListRows().size(), 1u);

    window->WeChat().btnGetWXMarco->click();
    // a was in the list before and keeps its own colour, while b is new and starts with #173177.
    // The lower-case {{x.data}} is not taken.
    EXPECT_EQ(ListRows(), (std::vector<Texts>{{"{{a.DATA}}", "#FF0000", ""}, {"{{b.DATA}}", "#173177", ""}}));
    EXPECT_EQ(window->WeChat().gridWxMacro->RecordCount(), 2);

    // Duplicates are refused and the list stays.
    boxes.Clear();
    SetTemplateContent("{{c.DATA}} and {{c.DATA}}");
    window->WeChat().btnGetWXMarco->click();
    // The question comes first and the duplicate is reported after it, hence two boxes with the
    // error at index 1.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "提取宏失败，存在重复的微信宏：{{c.DATA}}");
    EXPECT_EQ(boxes.Boxes()[1].caption, "提示");
    EXPECT_NE(LogFileText().find("提取宏失败，存在重复的微信宏：{{c.DATA}}"), std::string::npos);
    EXPECT_EQ(ListRows().size(), 2u);
}

TEST_P(WxMacroListTest, InsertSubmenuWrapsTheSelectionInMarkers) {
    WxMacro(11, 1, "{{a.DATA}}", "#FF0000");
    WxMacro(11, 2, "{{b.DATA}}", "#173177");
    OpenOn();
    // The signal is emitted by hand in place of opening the submenu; its handler fills in the
    // items.
    emit window->Content().tbsbmntmInsertWXMacro->aboutToShow();
    QList<QAction*> items = window->Content().tbsbmntmInsertWXMacro->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text().toStdString(), "{{a.DATA}}");
    EXPECT_EQ(items[1]->text().toStdString(), "{{b.DATA}}");
    // Rebuilt, not added to.
    emit window->Content().tbsbmntmInsertWXMacro->aboutToShow();
    // Fetched again because a rebuild may have replaced the actions that the old list points to.
    items = window->Content().tbsbmntmInsertWXMacro->actions();
    ASSERT_EQ(items.size(), 2);

    ui::TRichEdit* generated = window->Content().redtTaskContentWX;
    generated->setPlainText("xabcy");
    QTextCursor select = generated->textCursor();
    // Positions lie between characters: 1 to 4 in "xabcy" selects "abc", so the markers must land
    // after x and before y.
    select.setPosition(1);
    select.setPosition(4, QTextCursor::KeepAnchor);
    generated->setTextCursor(select);
    items[0]->trigger();
    EXPECT_EQ(generated->toPlainText().toStdString(), "x{{a.DATA}}startabc{{a.DATA}}endy");
    // With nothing selected, the start and end markers go in side by side at the cursor.
    generated->moveCursor(QTextCursor::End);
    items[1]->trigger();
    EXPECT_EQ(generated->toPlainText().toStdString(), "x{{a.DATA}}startabc{{a.DATA}}endy{{b.DATA}}start{{b.DATA}}end");
}

TEST_P(WxMacroListTest, InsertSubmenuNeedsASelectedSubTemplate) {
    WxMacro(11, 1, "{{a.DATA}}", "#FF0000");
    // OpenOn is not used here because it selects a node, and the first part needs a window with
    // none selected.
    InsertMaster(1, "master");
    InsertSubTemplate(11, "1", "apply");
    Open();
    emit window->Content().tbsbmntmInsertWXMacro->aboutToShow();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "请先选择模板再试！");
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
    EXPECT_TRUE(window->Content().tbsbmntmInsertWXMacro->actions().isEmpty());
    Select("apply");
    emit window->Content().tbsbmntmInsertWXMacro->aboutToShow();
    EXPECT_EQ(window->Content().tbsbmntmInsertWXMacro->actions().size(), 1);
    // A master node leaves the items as they are.
    Select("master");
    // The list is emptied so that a rebuild would show: it would leave no items, whereas one is
    // still expected.
    window->WeChat().cdsWxMacro.SetData(db::Rows({"C_WX_MACRONAME", "C_WX_MACRO", "C_COLOR"}));
    emit window->Content().tbsbmntmInsertWXMacro->aboutToShow();
    EXPECT_EQ(window->Content().tbsbmntmInsertWXMacro->actions().size(), 1);
    // Still the box from the first attempt; a master node brings no message of its own.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_P(WxMacroListTest, GeneratedContentShowsMacrosMarkersAndCount) {
    Insert("tsms_taskmacrods", {{"l_taskid", 0}, {"c_macro", "<NAME>"}, {"c_describe", "name"}, {"c_type", "1"},
                                {"l_serial", 1}, {"l_parent", 0}});
    WxMacro(11, 1, "{{a.DATA}}", "#FF0000");
    OpenOn({{"c_wxsmscontent", "{{a.DATA}}start<NAME>{{a.DATA}}end {{a.DATA}}start"}});
    ui::TRichEdit* generated = window->Content().redtTaskContentWX;
    // One letter per character: m for a marker, r for <NAME>, k for black. The start marker has 10
    // + 5 = 15 characters, <NAME> has 6, the end marker 10 + 3 = 13, then one blank and 15 more.
    // The last start marker is coloured although no end follows it.
    EXPECT_EQ(Colours(generated), std::string(15, 'm') + "rrrrrr" + std::string(13, 'm') + "k" + std::string(15, 'm'));
    EXPECT_EQ(PointSizeAt(generated, 0), 9);
    EXPECT_EQ(window->Content().pgcContent->tabText(window->Content().pgcContent->indexOf(window->Content().tsContent_wx)).toStdString(),
              "微信生成模板内容（当前字数：" + std::to_string(templates::MessageCharCount(
                                                   generated->toPlainText().toStdString())) + "）");
    // The letters and the Chinese character count one each and the blank counts nothing, which
    // gives 3. Changing the text is enough to renew the page title.
    generated->setPlainText(QString::fromUtf8("ab 中"));
    EXPECT_EQ(window->Content().pgcContent->tabText(window->Content().pgcContent->indexOf(window->Content().tsContent_wx)).toStdString(),
              "微信生成模板内容（当前字数：3）");
    // A marker of no listed macro and markers in other letter case stay black.
    generated->setPlainText("{{b.DATA}}start {{a.DATA}}START");
    // 15 + 1 + 15 = 31 characters, all black.
    EXPECT_EQ(Colours(generated), std::string(31, 'k'));
    // The editor drops apostrophes, even from text set by code.
    generated->setPlainText("it's");
    EXPECT_EQ(generated->toPlainText().toStdString(), "its");
}

TEST_P(WxMacroListTest, SaveWritesTheListInOrder) {
    WxMacro(11, 1, "{{old.DATA}}", "#FF0000");
    OpenOn();
    // The lambda is called on the spot, which lets the filled rows be passed as one temporary.
    window->WeChat().cdsWxMacro.SetData([] {
        db::Rows rows({"C_WX_MACRONAME", "C_WX_MACRO", "C_COLOR"});
        rows.Add({"n1", "{{a.DATA}}", "#000001"});
        rows.Add({"", "{{b.DATA}}", "#000002"});
        rows.Add({"", "{{c.DATA}}", "#000003"});
        return rows;
    }());
    EXPECT_TRUE(window->SaveWxMacros());
    // L_ORDER is numbered from 1 by position in the list, and the row stored before is gone.
    EXPECT_EQ(StoredRows(11), (std::vector<Texts>{{"1", "{{a.DATA}}", "#000001", "n1"},
                                                  {"2", "{{b.DATA}}", "#000002", ""},
                                                  {"3", "{{c.DATA}}", "#000003", ""}}));
    // An empty list writes nothing and leaves the rows there.
    window->WeChat().cdsWxMacro.SetData(db::Rows({"C_WX_MACRONAME", "C_WX_MACRO", "C_COLOR"}));
    EXPECT_TRUE(window->SaveWxMacros());
    EXPECT_EQ(StoredRows(11).size(), 3u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The first failure ends the writing: inside the save's transaction nothing after it could
// be written anyway.
TEST_P(WxMacroListTest, SaveFailuresAreShownAndLogged) {
    WxMacro(11, 1, "{{a.DATA}}", "#FF0000");
    WxMacro(11, 2, "{{b.DATA}}", "#00FF00");
    OpenOn();
    // The index can be created because the two stored colours differ. Giving the second record the
    // colour of the first then makes the save fail at its second insert, after the clearing and
    // the first insert have gone through.
    Platform().Execute("create unique index one_colour on TWX_SMSTASKDS_MACRO (C_COLOR)");
    // Records count from 0, so this is the row of b.
    window->WeChat().cdsWxMacro.MoveTo(1);
    window->WeChat().cdsWxMacro.SetFieldValue("C_COLOR", "#FF0000");
    EXPECT_FALSE(window->SaveWxMacros());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // rfind with position 0 is a test for a prefix. What follows is left open here and printed if
    // the comparison fails.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("保存直销子模板属性出错，保存微信宏信息失败:", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_NE(LogFileText().find("保存直销子模板属性出错，保存微信宏信息失败: "), std::string::npos);

    boxes.Clear();
    // With the table gone, the step that clears the old rows fails before any insert is tried.
    Platform().Execute("drop table TWX_SMSTASKDS_MACRO");
    EXPECT_FALSE(window->SaveWxMacros());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("清除微信宏信息失败:", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    // For this failure the log entry has a longer head than the box: it names the save as well as
    // the step.
    EXPECT_NE(LogFileText().find("保存直销子模板属性出错，清除微信宏信息失败: "), std::string::npos);

    // Reading fails the same way: shown, logged, the list empty.
    boxes.Clear();
    // The table is still missing, so loading the list of the other node fails. The list must come
    // up empty instead of keeping the rows of the node left behind.
    Select("other");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("初始化宏列表出错: ", 0), 0u);
    EXPECT_TRUE(ListRows().empty());
}

TEST_P(WxMacroListTest, ColourButtons) {
    WxMacro(11, 1, "{{a.DATA}}", "#173177");
    WxMacro(11, 2, "{{b.DATA}}", "#173177");
    WxMacro(11, 3, "{{c.DATA}}", "#173177");
    OpenOn();
    testsupport::ColorAnswerer colours;
    // The answers hold red in the lowest byte, the reverse of the text form: 0x0000FF becomes
    // #FF0000 and 0xFF0000 becomes #0000FF.
    colours.QueueAnswer(0x0000FF);
    colours.QueueAnswer(0xFF0000);
    // No value stands for a cancelled dialog, after which the field must keep the colour chosen
    // before.
    colours.QueueAnswer(std::nullopt);
    window->WeChat().btnWxtopcolor->click();
    EXPECT_EQ(window->WeChat().edtWxtopcolor->text().toStdString(), "#FF0000");
    window->WeChat().btnWxtopcolor->click();
    EXPECT_EQ(window->WeChat().edtWxtopcolor->text().toStdString(), "#0000FF");
    window->WeChat().btnWxtopcolor->click();
    EXPECT_EQ(window->WeChat().edtWxtopcolor->text().toStdString(), "#0000FF");

    QTableView* view = window->WeChat().gridWxMacro->View();
    // Cleared first so that a row selected earlier cannot be recoloured too. Rows 0 and 2 are then
    // chosen with a gap, to show that row 1 between them stays as it is.
    view->selectionModel()->clearSelection();
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // One answer serves both selected rows: the button asks once and applies the colour to each of
    // them.
    colours.QueueAnswer(0x00FF00);
    window->WeChat().btnMarcoColor->click();
    EXPECT_EQ(ListRows(), (std::vector<Texts>{{"{{a.DATA}}", "#00FF00", ""},
                                              {"{{b.DATA}}", "#173177", ""},
                                              {"{{c.DATA}}", "#00FF00", ""}}));
    EXPECT_EQ(window->WeChat().gridWxMacro->FieldValue(2, "C_COLOR"), "#00FF00");

    // An empty list asks for no colour.
    const size_t asked = colours.Offered().size();
    window->WeChat().cdsWxMacro.SetData(db::Rows({"C_WX_MACRONAME", "C_WX_MACRO", "C_COLOR"}));
    window->WeChat().btnMarcoColor->click();
    EXPECT_EQ(colours.Offered().size(), asked);
}

// A page chosen by a click or with the keyboard keeps the WeChat pages together; the
// window's own page changes do not run the handlers.
TEST_P(WxMacroListTest, ChosenPagesKeepTheWeChatPagesTogether) {
    OpenOn();
    window->show();
    // Lets the shown window finish its pending layout and events before tab positions are used for
    // clicks.
    QApplication::processEvents();
    EXPECT_EQ(window->pcParameter->currentWidget(), window->Params().tsParameter);
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_dx);
    QTabBar* lower = window->pcParameter->tabBar();
    QTabBar* content = window->Content().pgcContent->tabBar();
    // Clicks the middle of a tab as a user would. setCurrentWidget would turn the page too, but
    // without running the handlers under test.
    const auto click = [](QTabBar* bar, int index) { testsupport::Click(bar, bar->tabRect(index).center()); };

    click(lower, window->pcParameter->indexOf(window->WeChat().tsWxMarco));
    EXPECT_EQ(window->pcParameter->currentWidget(), window->WeChat().tsWxMarco);
    // The click was on the lower tab bar; the content page above has followed it.
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_wx);
    click(content, window->Content().pgcContent->indexOf(window->Content().tsContent_dx));
    click(lower, window->pcParameter->indexOf(window->Params().tsParameter));
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_dx);

    // The keyboard: the arrow keys on the tab bars, Ctrl+Tab in the page control.
    content->setFocus();
    testsupport::PressKey(content, Qt::Key_Right);
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_wx);
    // The same link the other way round: the key moved the content page and the lower page
    // followed.
    EXPECT_EQ(window->pcParameter->currentWidget(), window->WeChat().tsWxMarco);
    testsupport::PressKey(content, Qt::Key_Left);
    lower->setFocus();
    testsupport::PressKey(lower, Qt::Key_Left);
    EXPECT_EQ(window->pcParameter->currentWidget(), window->Params().tsParameter);
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_dx);
    // Focus goes inside the page, not on the tab bar, so that Ctrl+Tab has to reach the page
    // control from a child widget.
    window->Params().gridParam->View()->setFocus();
    testsupport::PressKey(window->Params().gridParam->View(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->pcParameter->currentWidget(), window->WeChat().tsWxMarco);
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_wx);

    // With another upper page in front, the lower page alone changes.
    window->pcParameter->setCurrentWidget(window->Params().tsParameter);
    window->Content().pgcContent->setCurrentWidget(window->Content().tsContent_dx);
    window->pcTask->setCurrentWidget(window->WeChat().tsWx);
    click(lower, window->pcParameter->indexOf(window->WeChat().tsWxMarco));
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_dx);

    // Selecting a node turns pages without the handlers: the pages of the node come to the front.
    Select("other");
    EXPECT_EQ(window->pcParameter->currentWidget(), window->Params().tsParameter);
    EXPECT_EQ(window->Content().pgcContent->currentWidget(), window->Content().tsContent_dx);
}

// Runs on the demo data in place of rows inserted by the test, so the expectations below depend on
// what that data holds.
class DemoTemplatesTest : public TemplateWindowTest {
protected:
    bool WithDemoData() const override { return true; }
};

// The demo data as an operator first sees it: macro tree, SMS content and WeChat parts.
TEST_P(DemoTemplatesTest, ContentPagesPicture) {
    Open();
    Select("申请受理通知");
    window->show();
    EXPECT_GT(window->Content().tvmacro->topLevelItem(0)->childCount(), 0);
    window->Content().tvmacro->expandAll();
    EXPECT_EQ(window->WeChat().cdsWxMacro.RecordCount(), 3);
    EXPECT_NE(Colours(window->Content().redtTaskContent).find('r'), std::string::npos);
    // The engine name is part of the picture's name, so the runs on different engines do not
    // overwrite each other's file.
    EXPECT_TRUE(std::filesystem::exists(testsupport::SavePicture(window.get(), "template_sms_content_" + EngineName())));
    window->Content().pgcContent->setCurrentWidget(window->Content().tsContent_wx);
    window->pcParameter->setCurrentWidget(window->WeChat().tsWxMarco);
    // At least one marker is coloured, which needs both the demo's generated text and its macro
    // list to be loaded.
    EXPECT_NE(Colours(window->Content().redtTaskContentWX).find('m'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(testsupport::SavePicture(window.get(), "template_wechat_" + EngineName())));
    window->cbMediaType_wx->setChecked(true);
    EXPECT_TRUE(window->SaveWxMacros());
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_ON_ENGINES(WxMacroListTest);
INSTANTIATE_ON_ENGINES(DemoTemplatesTest);

}  // namespace
}  // namespace templatetest
