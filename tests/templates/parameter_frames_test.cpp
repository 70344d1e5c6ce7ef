// The parameter editor frames and their registry, on their own panels.
#include <gtest/gtest.h>

#include <QMenu>
#include <QVBoxLayout>
#include <memory>

#include "support/ui_driver.h"
#include "templates/params/param_editors.h"
#include "templates/params/task_param_edit_date.h"
#include "templates/params/task_param_edit_list.h"

namespace {

using Texts = std::vector<std::string>;

// Reads the combo box entries in display order, whatever is selected, so a test can compare the
// whole list at once, its order included.
Texts Choices(const TfrmTaskParamEditList& editor) {
    Texts texts;
    for (int i = 0; i < editor.cmbValueList->count(); ++i) texts.push_back(editor.cmbValueList->itemText(i).toStdString());
    return texts;
}

// Builds a frame on its own, without a panel or the registry. The defaults let a test name just
// the arguments it cares about.
template <class Frame>
std::unique_ptr<Frame> Make(int serial = 0, const std::string& type = "", const std::string& name = "",
                            const std::string& value = "", const std::string& list = "") {
    // Create returns a raw pointer and both leading pointers are null here, so the unique_ptr is
    // what deletes the frame when the test leaves the scope.
    return std::unique_ptr<Frame>(TfrmTaskParamEditBase::Create<Frame>(nullptr, nullptr, serial, type, name, value, list));
}

TEST(ParamEditFrames, CreateFillsTheFrameThroughItsOwnOperations) {
    auto list = Make<TfrmTaskParamEditList>(7, "2", "是否发送", "1", "0-no;1-yes;");
    EXPECT_EQ(list->Serial, 7);
    EXPECT_EQ(list->ParamType, "2");
    EXPECT_EQ(list->edtDSParamName->text().toStdString(), "是否发送");
    EXPECT_TRUE(list->edtDSParamName->isReadOnly());
    // The value "1" is a code: it is matched against the part of each choice before the dash,
    // which selects "1-yes".
    EXPECT_EQ(list->cmbValueList->currentText().toStdString(), "1-yes");
    EXPECT_FALSE(list->cmbValueList->isEditable());
    EXPECT_EQ(list->GetEditorHeight(), 65);
    EXPECT_FALSE(list->IsDefaultEditor());

    // The date frame has no choices, so the value list passed last leaves no trace in the name,
    // the value or the height checked below.
    auto date = Make<TfrmTaskParamEditDate>(3, "0", "日期", "<yyyy>", "ignored");
    EXPECT_EQ(date->Serial, 3);
    EXPECT_EQ(date->edtDSParamName->text().toStdString(), "日期");
    EXPECT_EQ(date->edtParamValue->text().toStdString(), "<yyyy>");
    EXPECT_EQ(date->GetEditorHeight(), 60);
    EXPECT_TRUE(date->IsDefaultEditor());
    EXPECT_EQ(date->pnlParamEdit->palette().color(QPalette::Window), QColor(250, 250, 250));
}

TEST(ParamEditFrames, ValueListsBecomeChoicesAndDropDownRows) {
    struct Case {
        const char* list;
        Texts choices;
        int rows;
    };
    // A closing semicolon adds no empty choice and blanks around the list are dropped. The
    // drop-down shows as many rows as there are choices, up to four: five choices still give 4,
    // and an empty list gives 0.
    for (const Case& c : {Case{"0-no;1-yes;", {"0-no", "1-yes"}, 2}, Case{"  0-no;1-yes  ", {"0-no", "1-yes"}, 2},
                          Case{"only", {"only"}, 1}, Case{"", {}, 0},
                          Case{"1-a;2-b;3-c;4-d;5-e;", {"1-a", "2-b", "3-c", "4-d", "5-e"}, 4},
                          Case{"1-甲;2-乙", {"1-甲", "2-乙"}, 2}}) {
        SCOPED_TRACE(c.list);
        // The editor starts with a choice of its own, so each case also proves that SetValueList
        // replaces the old choices and does not append to them.
        auto editor = Make<TfrmTaskParamEditList>(0, "2", "", "", "9-old;");
        editor->SetValueList(c.list);
        EXPECT_EQ(Choices(*editor), c.choices);
        EXPECT_EQ(editor->cmbValueList->maxVisibleItems(), c.rows);
    }
}

TEST(ParamEditFrames, ListEditorSelectsByCodeAndGivesTheCode) {
    struct Case {
        const char* list;
        const char* value;
        int selected;
        const char* got;
    };
    // The code ends at the first dash, so "1-a-b" has the code "1". A full text such as "1-yes" is
    // not a code and selects nothing. "plain" has no dash, so its code is empty and the empty
    // value finds it at index 0. Of two choices with the same code the first one wins.
    for (const Case& c : {Case{"0-no;1-yes;", "1", 1, "1"}, Case{"0-no;1-yes;", "2", -1, ""},
                          Case{"0-no;1-yes;", "1-yes", -1, ""}, Case{"plain;0-no", "", 0, ""},
                          Case{"0-no;1-a-b", "1", 1, "1"}, Case{"1-first;1-second", "1", 0, "1"}}) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.value);
        // Starting from value "0" selects "0-no" where that choice exists. The cases that expect
        // -1 therefore show that an unknown value clears an earlier selection.
        auto editor = Make<TfrmTaskParamEditList>(0, "2", "", "0", c.list);
        editor->SetValue(c.value);
        EXPECT_EQ(editor->cmbValueList->currentIndex(), c.selected);
        EXPECT_EQ(editor->GetValue(), c.got);
    }
    // Nothing selected: no text and no value.
    auto editor = Make<TfrmTaskParamEditList>(0, "2", "", "5", "0-no;1-yes");
    EXPECT_EQ(editor->cmbValueList->currentText().toStdString(), "");
    EXPECT_EQ(editor->GetValue(), "");
}

TEST(ParamEditFrames, EachEditorAcceptsItsTypesTrimmed) {
    struct Case {
        const char* type;
        bool list;
        bool date;
        bool popup;
    };
    // Acceptance trims the type but the popup does not: " 0 " is taken by the date editor like
    // "0", yet it gets no popup. Types "4", "5" and the empty one are accepted by neither editor.
    for (const Case& c : {Case{"2", true, false, false}, Case{" 2 ", true, false, false}, Case{"3", true, false, false},
                          Case{"0", false, true, true}, Case{" 0 ", false, true, false}, Case{"1", false, true, false},
                          Case{"4", false, false, false}, Case{"5", false, false, false}, Case{"", false, false, false}}) {
        SCOPED_TRACE(std::string("[") + c.type + "]");
        auto list = Make<TfrmTaskParamEditList>();
        auto date = Make<TfrmTaskParamEditDate>();
        EXPECT_EQ(list->AcceptsType(c.type), c.list);
        EXPECT_EQ(date->AcceptsType(c.type), c.date);
        // The type is stored exactly as given, blanks included, even when the editor would not
        // accept it. The popup and the context menu policy follow from this call.
        date->SetParamType(c.type);
        EXPECT_EQ(date->ParamType, c.type);
        EXPECT_EQ(date->ValuePopup() != nullptr, c.popup);
        EXPECT_EQ(date->edtParamValue->contextMenuPolicy() == Qt::CustomContextMenu, c.popup);
    }
}

TEST(ParamEditFrames, DatePopupInsertsTokensInPlaceOfTheSelection) {
    auto date = Make<TfrmTaskParamEditDate>(0, "0");
    ASSERT_EQ(date->ValuePopup(), date->pmParam);
    struct Item {
        QAction* item;
        const char* caption;
        const char* token;
    };
    const Item items[] = {{date->pmItemYear, "插入年份 <yyyy> (如2009)", "<yyyy>"},
                          {date->pmItemfmYear, "插入年份 <yy> (如09)", "<yy>"},
                          {date->pmItemMonth, "插入月份 <mm> (如02)", "<mm>"},
                          {date->pmItemfmMonth, "插入月份 <fmmm> (如2)", "<fmmm>"},
                          {date->pmItemDay, "插入日 <dd> (如05日)", "<dd>"},
                          {date->pmItemfmDay, "插入日 <fmdd> (如5日)", "<fmdd>"}};
    // A separator would count as an action too, so six means that the menu holds these items and
    // nothing else.
    ASSERT_EQ(date->pmParam->actions().size(), 6);
    for (const Item& i : items) {
        SCOPED_TRACE(i.token);
        EXPECT_EQ(i.item->text().toStdString(), i.caption);
        // The token comes from the item's "Hint" property, which the last steps of this test set
        // by hand.
        EXPECT_EQ(TfrmTaskParamEditDate::Hint(i.item).toStdString(), i.token);
        EXPECT_FALSE(i.item->icon().isNull());
    }

    // The selection "ab" of "xaby" is replaced; the caret follows the token.
    date->edtParamValue->setText("xaby");
    // The arguments are start and length: from position 1, two characters.
    date->edtParamValue->setSelection(1, 2);
    date->pmItemYear->trigger();
    EXPECT_EQ(date->edtParamValue->text().toStdString(), "x<yyyy>y");
    EXPECT_FALSE(date->edtParamValue->hasSelectedText());
    // The token has six characters and went in at position 1, so the caret stands at 1 + 6 = 7.
    EXPECT_EQ(date->edtParamValue->cursorPosition(), 7);

    // Without a selection the token goes in at the caret; Chinese text counts by character.
    date->edtParamValue->setText("年月");
    date->edtParamValue->setCursorPosition(1);
    date->pmItemDay->trigger();
    EXPECT_EQ(date->edtParamValue->text().toStdString(), "年<dd>月");
    EXPECT_EQ(date->edtParamValue->cursorPosition(), 5);

    // Senders that are not its items change nothing.
    QAction stranger("x");
    // The stranger carries a valid token, so it is refused for not being one of the editor's own
    // items, not for lacking a hint.
    stranger.setProperty("Hint", "<yy>");
    date->pmItemYearClick(&stranger);
    date->pmItemYearClick(nullptr);
    // One of the editor's own items with an empty token must also leave the text alone.
    date->pmItemfmMonth->setProperty("Hint", "");
    date->pmItemfmMonth->trigger();
    EXPECT_EQ(date->edtParamValue->text().toStdString(), "年<dd>月");
}

TEST(ParamEditFrames, DateEditorRefusesQuotesAndTrimsItsValue) {
    auto date = Make<TfrmTaskParamEditDate>(0, "1");
    // Quotes are dropped on both routes into the field, single key presses here and a whole text
    // set at once below.
    testsupport::TypeKeys(date->edtParamValue, "a'b");
    EXPECT_EQ(date->edtParamValue->text().toStdString(), "ab");
    date->edtParamValue->setText("it's");  // pasted
    EXPECT_EQ(date->edtParamValue->text().toStdString(), "its");
    // GetValue strips blanks and tabs at both ends but keeps the blank inside the value.
    date->SetValue("  v 1\t ");
    EXPECT_EQ(date->GetValue(), "v 1");
}

// The registry is reached through free functions and outlives a single call, so the fixture builds
// it before each test and frees it afterwards. The panels are members, which keeps them alive
// until TearDown has run.
class ParamEditorRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        CreateParamEditors("0", &panelA, nullptr);
        CreateParamEditors("1", &panelB, nullptr);
    }
    void TearDown() override { FreeParamEditors(); }

    // Looks at direct children only and returns the last match, or null if the panel has no such
    // frame. Each panel has one frame of each kind, so the last match is the one.
    template <class Frame>
    Frame* EditorOf(QWidget& panel) {
        Frame* found = nullptr;
        for (Frame* frame : panel.findChildren<Frame*>(Qt::FindDirectChildrenOnly)) found = frame;
        return found;
    }
    // Counts by isHidden because the panels themselves are never shown: isVisible would be false
    // for each frame, while isHidden tells whether the frame itself was hidden.
    int VisibleEditors(QWidget& panel) {
        int visible = 0;
        for (auto* frame : panel.findChildren<TfrmTaskParamEditBase*>(Qt::FindDirectChildrenOnly))
            visible += !frame->isHidden();
        return visible;
    }

    QWidget panelA, panelB;
};

TEST_F(ParamEditorRegistry, EachPanelGetsTwoHiddenFrames) {
    for (QWidget* panel : {&panelA, &panelB}) {
        auto frames = panel->findChildren<TfrmTaskParamEditBase*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(frames.size(), 2);
        // Children come back in the order they were added, so this also fixes the order of
        // creation: the date frame first, then the list frame.
        EXPECT_NE(qobject_cast<TfrmTaskParamEditDate*>(frames[0]), nullptr);
        EXPECT_NE(qobject_cast<TfrmTaskParamEditList*>(frames[1]), nullptr);
        for (auto* frame : frames) {
            EXPECT_TRUE(frame->isHidden());
            EXPECT_EQ(frame->Serial, 0);
        }
    }
}

TEST_F(ParamEditorRegistry, ShowsTheAcceptingEditorOfThePanelAndHidesTheCurrentOne) {
    TfrmTaskParamEditBase* current = ShowParamEditor(nullptr, &panelA, 4, " 2 ", "选择", "1", "0-no;1-yes");
    auto* listA = EditorOf<TfrmTaskParamEditList>(panelA);
    ASSERT_EQ(current, listA);
    EXPECT_EQ(listA->Serial, 4);
    EXPECT_EQ(listA->ParamType, " 2 ");
    EXPECT_EQ(listA->GetValue(), "1");
    EXPECT_EQ(VisibleEditors(panelA), 1);

    // The caller keeps the current editor and hands it back on the next call. That is how the
    // frame shown before gets hidden.
    current = ShowParamEditor(current, &panelA, 5, "0", "日期", "<dd>", "");
    auto* dateA = EditorOf<TfrmTaskParamEditDate>(panelA);
    ASSERT_EQ(current, dateA);
    EXPECT_TRUE(listA->isHidden());
    EXPECT_EQ(dateA->Serial, 5);
    EXPECT_NE(dateA->ValuePopup(), nullptr);
    EXPECT_EQ(VisibleEditors(panelA), 1);

    // A type no editor takes: the default editor of the other panel, its Serial and type
    // kept from its last accepted use; the first panel's frames untouched but the current hidden.
    for (const char* type : {"4", ""}) {
        SCOPED_TRACE(type);
        TfrmTaskParamEditBase* shown = ShowParamEditor(current, &panelB, 9, type, "单位", "元", "x");
        auto* dateB = EditorOf<TfrmTaskParamEditDate>(panelB);
        ASSERT_EQ(shown, dateB);
        // The frame shows the row's name and value but does not take over its number 9. The Serial
        // thus tells an accepted row from one shown by default.
        EXPECT_EQ(dateB->Serial, 0);
        EXPECT_EQ(dateB->ParamType, "");
        EXPECT_EQ(dateB->edtDSParamName->text().toStdString(), "单位");
        EXPECT_EQ(dateB->GetValue(), "元");
        EXPECT_TRUE(dateA->isHidden());
        EXPECT_EQ(dateA->Serial, 5);
        EXPECT_EQ(dateA->GetValue(), "<dd>");
        current = shown;
    }
    EXPECT_EQ(VisibleEditors(panelB), 1);

    // A panel without frames shows nothing.
    QWidget bare;
    // When no editor is found the current one is not hidden either, so a caller that gets null
    // still has its old frame on display.
    EXPECT_EQ(ShowParamEditor(current, &bare, 1, "1", "", "", ""), nullptr);
    EXPECT_FALSE(current->isHidden());
}

TEST_F(ParamEditorRegistry, WithoutARegistryNothingIsShown) {
    // TearDown frees the registry again after this test, so FreeParamEditors has to cope with
    // being called when there is nothing left to free.
    FreeParamEditors();
    EXPECT_EQ(ShowParamEditor(nullptr, &panelA, 1, "1", "n", "v", ""), nullptr);
    EXPECT_EQ(VisibleEditors(panelA), 0);
    // A new registry starts empty: the old panel's frames are no longer offered.
    QWidget panelC;
    CreateParamEditors("0", &panelC, nullptr);
    EXPECT_EQ(ShowParamEditor(nullptr, &panelA, 1, "1", "n", "v", ""), nullptr);
    EXPECT_NE(ShowParamEditor(nullptr, &panelC, 1, "1", "n", "v", ""), nullptr);
    // panelC is destroyed at the end of this test, before TearDown runs, so its registry is freed
    // while the panel still exists.
    FreeParamEditors();
}

}  // namespace
