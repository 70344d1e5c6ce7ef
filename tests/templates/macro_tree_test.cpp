#include <gtest/gtest.h>


#include "content_test_support.h"
#include "support/ui_driver.h"
#include "template_fixture.h"
#include "templates/content/macro_tree_node.h"

namespace templatetest {
namespace {

using Texts = std::vector<std::string>;

class MacroTreeTest : public TemplateWindowTest {
protected:
    void Macro(int taskid, const std::string& macro, const std::string& describe, const std::string& content,
               const std::string& type, int serial, int parent) {
        Insert("tsms_taskmacrods", {{"l_taskid", taskid},
                                    {"c_macro", macro},
                                    {"c_describe", describe},
                                    {"c_content", content.empty() ? db::Value() : db::Value(content)},
                                    {"c_type", type.empty() ? db::Value() : db::Value(type)},
                                    {"l_serial", serial},
                                    {"l_parent", parent}});
    }

    // General macros, the sub-template's own (one below the first level), a format macro of
    // its own with a virtual child, virtual macros at the first level and a row of unknown type.
    void InsertMacroRows() {
        Macro(0, "<A>", "a", "", "1", 1, 0);
        Macro(0, "<FMT>", "fmt", "x<A>", "2", 2, 0);
        Macro(0, "<G9999>", "g", "", "", 3, 9999);
        Macro(0, "<G10000>", "h", "", "0", 4, 10000);
        Macro(0, "<VIRT>", "v", "", "3", 5, 0);
        Macro(11, "<B>", "b", "", "1", 10, 11);
        Macro(11, "<DEEP>", "deep", "", "1", 11, 10);
        Macro(11, "<OWNFMT>", "own fmt", "y<B>", "2", 12, 11);
        Macro(11, "<V2>", "v2", "", "3", 13, 12);
        Macro(11, "<ODD>", "odd", "", "7", 14, 11);
    }

    void OpenOnSubTemplate(const std::string& content) {
        InsertMaster(1, "master");
        InsertSubTemplate(11, "1", "apply", {{"c_content", content}});
        InsertSubTemplate(12, "1", "other", {{"c_content", "other <A>"}});
        Open();
        Select("apply");
    }

    QTreeWidgetItem* Root() { return window->Content().tvmacro->topLevelItem(0); }
    // The root's copy of the sub-template record, which takes the content edits.
    TVeltoTask* Shown() { return MacroTreeNode::Of(Root())->VeltoTask(); }

    MacroTreeNode* MacroNode(const std::string& text, QTreeWidgetItem* under = nullptr) {
        QTreeWidgetItem* parent = under ? under : Root();
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).toStdString() == text) return MacroTreeNode::Of(parent->child(i));
        ADD_FAILURE() << "no macro node " << text;
        return nullptr;
    }

    Texts MenuCaptions() {
        Texts captions;
        for (QAction* item : window->Content().pmMacro->actions()) captions.push_back(item->text().toStdString());
        return captions;
    }

    std::string SmsCaption() {
        return window->Content().pgcContent->tabText(window->Content().pgcContent->indexOf(window->Content().tsContent_dx)).toStdString();
    }
};

Texts ChildTexts(QTreeWidgetItem* parent) {
    Texts texts;
    for (int i = 0; i < parent->childCount(); ++i) texts.push_back(parent->child(i)->text(0).toStdString());
    return texts;
}

Texts Sorted(Texts texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_P(MacroTreeTest, TreeMacrosAndMenuOfASubTemplate) {
    InsertMacroRows();
    OpenOnSubTemplate("Hi <A>");
    QTreeWidget* tree = window->Content().tvmacro;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0).toStdString(), "apply");
    EXPECT_EQ(tree->currentItem(), Root());
    // A copy of the record: edits stay out of the template tree's record until they are stored.
    EXPECT_NE(Shown(), Node("apply")->VeltoTask());
    EXPECT_EQ(Shown()->l_smsid, 11);
    EXPECT_EQ(Shown()->c_content, "Hi <A>");
    EXPECT_EQ(MacroTreeNode::Of(Root())->ImageIndex(), 0);

    // Macros: general ones first, neither virtual macros nor rows of unknown type.
    Texts general, own;
    for (int i = 0; i < window->Content().Macros.Count(); ++i) {
        const TDsMacroItem* item = window->Content().Macros.Items(i);
        (item->l_taskid == 0 ? general : own).push_back(item->c_macro);
        if (item->l_taskid == 0) EXPECT_TRUE(own.empty()) << "general macro after the sub-template's";
    }
    EXPECT_EQ(Sorted(general), (Texts{"<A>", "<FMT>", "<G10000>", "<G9999>"}));
    EXPECT_EQ(Sorted(own), (Texts{"<B>", "<DEEP>", "<OWNFMT>"}));

    // First level: general macros with a parent below 10000 and the sub-template's own.
    const Texts first = ChildTexts(Root());
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(Sorted(Texts(first.begin(), first.begin() + 3)), (Texts{"<A>", "<FMT>", "<G9999>"}));
    EXPECT_EQ(Sorted(Texts(first.begin() + 3, first.end())), (Texts{"<B>", "<OWNFMT>"}));
    EXPECT_EQ(ChildTexts(MacroNode("<B>")), (Texts{"<DEEP>"}));
    // The virtual child stands for every general macro, in serial order; the general
    // format macro among them is expanded in turn (it has no children).
    MacroTreeNode* ownFormat = MacroNode("<OWNFMT>");
    EXPECT_EQ(ChildTexts(ownFormat), (Texts{"<A>", "<FMT>", "<G9999>", "<G10000>", "<VIRT>"}));
    EXPECT_EQ(MacroNode("<FMT>", ownFormat)->childCount(), 0);

    struct Images { MacroTreeNode* node; int normal, selected; };
    for (const Images& i : {Images{MacroNode("<FMT>"), 2, 3}, Images{MacroNode("<A>"), 13, 14},
                            Images{ownFormat, 2, 3}, Images{MacroNode("<VIRT>", ownFormat), 13, 14},
                            Images{MacroNode("<FMT>", ownFormat), 2, 3}}) {
        ASSERT_NE(i.node, nullptr);
        SCOPED_TRACE(i.node->text(0).toStdString());
        EXPECT_EQ(i.node->ImageIndex(), i.normal);
        EXPECT_EQ(i.node->SelectedIndex(), i.selected);
    }
    // First-level nodes carry the items of Macros; deeper nodes items of their own.
    const TDsMacroItem* firstA = MacroNode("<A>")->MacroItem();
    bool inMacros = false;
    for (int i = 0; i < window->Content().Macros.Count(); ++i) inMacros |= window->Content().Macros.Items(i) == firstA;
    EXPECT_TRUE(inMacros);
    EXPECT_NE(MacroNode("<A>", ownFormat)->MacroItem(), firstA);
    EXPECT_EQ(MacroNode("<DEEP>", MacroNode("<B>"))->MacroItem()->l_parent, 10);

    // The root is selected: the menu offers its children with their hints.
    Texts captions = MenuCaptions();
    EXPECT_EQ(Sorted(captions), Sorted({"插入宏[a - <A>]", "插入格式宏[fmt - <FMT>]", "插入宏[g - <G9999>]",
                                        "插入宏[b - <B>]", "插入格式宏[own fmt - <OWNFMT>]"}));
    for (QAction* item : window->Content().pmMacro->actions()) {
        const std::string caption = item->text().toStdString();
        EXPECT_NE(caption.find(item->toolTip().toStdString() + "]"), std::string::npos) << caption;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(MacroTreeTest, SelectedNodeDecidesWhatTheEditorShowsAndWhereEditsGo) {
    InsertMacroRows();
    OpenOnSubTemplate("Hi <A>");
    TVeltoTask* task = Shown();
    ui::TRichEdit* editor = window->Content().redtTaskContent;
    EXPECT_EQ(editor->toPlainText().toStdString(), "Hi <A>");

    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(" <B>  \n");
    EXPECT_EQ(task->c_content, "Hi <A> <B>");

    // A format macro: its own text, its children in the menu (none here), edits into its item.
    MacroTreeNode* format = MacroNode("<FMT>");
    window->Content().tvmacro->setCurrentItem(format);
    EXPECT_EQ(editor->toPlainText().toStdString(), "x<A>");
    EXPECT_TRUE(MenuCaptions().empty());
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText("!");
    EXPECT_EQ(format->MacroItem()->c_content, "x<A>!");
    EXPECT_EQ(task->c_content, "Hi <A> <B>");

    // A format macro whose children are offered.
    window->Content().tvmacro->setCurrentItem(MacroNode("<OWNFMT>"));
    EXPECT_EQ(editor->toPlainText().toStdString(), "y<B>");
    EXPECT_EQ(MenuCaptions().size(), 5u);

    // A plain macro: the editor keeps its text, the menu empties, edits go nowhere.
    window->Content().tvmacro->setCurrentItem(MacroNode("<A>"));
    EXPECT_EQ(editor->toPlainText().toStdString(), "y<B>");
    EXPECT_TRUE(MenuCaptions().empty());
    editor->insertPlainText("lost");
    EXPECT_EQ(MacroNode("<OWNFMT>")->MacroItem()->c_content, "y<B>");
    EXPECT_EQ(task->c_content, "Hi <A> <B>");

    window->Content().tvmacro->setCurrentItem(Root());
    EXPECT_EQ(editor->toPlainText().toStdString(), "Hi <A> <B>");
    EXPECT_EQ(MenuCaptions().size(), 5u);

    // Another sub-template reloads the tree from its record; edits never saved are gone.
    EXPECT_EQ(Node("apply")->VeltoTask()->c_content, "Hi <A>");
    Select("other");
    EXPECT_EQ(Root()->text(0).toStdString(), "other");
    EXPECT_EQ(editor->toPlainText().toStdString(), "other <A>");
    Select("apply");
    EXPECT_EQ(editor->toPlainText().toStdString(), "Hi <A>");
}

// A general format macro stands at the first level and again under each virtual macro: an
// edit of either copy is what the save stores, not the other copy's loaded text.
TEST_P(MacroTreeTest, AnEditedFormatMacroIsSavedWhicheverCopyWasEdited) {
    InsertMacroRows();
    OpenOnSubTemplate("Hi <A>");
    ui::TRichEdit* editor = window->Content().redtTaskContent;
    window->Content().tvmacro->setCurrentItem(MacroNode("<FMT>"));
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText("!");
    EXPECT_EQ(MacroNode("<FMT>", MacroNode("<OWNFMT>"))->MacroItem()->c_content, "x<A>!");
    window->actSave->trigger();
    EXPECT_EQ(Column("select c_content from tsms_taskmacrods where l_serial = 2"), "x<A>!");
}

TEST_P(MacroTreeTest, KnownMacrosAreRed) {
    InsertMacroRows();
    OpenOnSubTemplate("");
    struct Case { const char* text; const char* colours; };
    for (const Case& c : {
             Case{"Hi <A>!", "kkkrrrk"},
             Case{"<a> <A>", "kkkkrrr"},
             // Below the first level but known.
             Case{"<DEEP>", "rrrrrr"},
             // From a "<" to the next ">" is one token: no macro, and the macro inside stays black.
             Case{"<x<A>> <A", "kkkkkkkkk"},
             Case{"<A><B>x<", "rrrrrrk" "k"},
             Case{"中<A>文", "krrrk"},
             Case{"<VIRT> <ODD>", "kkkkkkkkkkkk"},
         }) {
        SCOPED_TRACE(c.text);
        window->Content().redtTaskContent->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(Colours(window->Content().redtTaskContent), c.colours);
    }
    // The caret stays where it was, with nothing selected.
    window->Content().redtTaskContent->setPlainText("ab <A> cd");
    QTextCursor caret = window->Content().redtTaskContent->textCursor();
    caret.setPosition(3);
    window->Content().redtTaskContent->setTextCursor(caret);
    window->Content().redtTaskContent->insertPlainText("<B>");
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "ab <B><A> cd");
    EXPECT_EQ(window->Content().redtTaskContent->textCursor().position(), 6);
    EXPECT_FALSE(window->Content().redtTaskContent->textCursor().hasSelection());
    EXPECT_EQ(Colours(window->Content().redtTaskContent), "kkkrrrrrrkkk");
}

// The colours are no edit: one undo takes back one typed change of the operator, and the
// text shown by the window is none.
TEST_P(MacroTreeTest, UndoTakesBackTheOperatorsChangesOneByOne) {
    InsertMacroRows();
    OpenOnSubTemplate("Hi <A>");
    window->show();
    ui::TRichEdit* editor = window->Content().redtTaskContent;
    const TVeltoTask* task = Shown();
    editor->setFocus();
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    editor->moveCursor(QTextCursor::End);
    testsupport::TypeKeys(editor, " <B>");
    editor->moveCursor(QTextCursor::Start);
    testsupport::TypeKeys(editor, "<A>");
    EXPECT_EQ(editor->toPlainText().toStdString(), "<A>Hi <A> <B>");
    EXPECT_EQ(Colours(editor), "rrrkkkrrrkrrr");

    struct Step {
        const char* text;
        const char* colours;
    };
    for (const Step& step : {Step{"Hi <A> <B>", "kkkrrrkrrr"}, Step{"Hi <A>", "kkkrrr"}, Step{"Hi <A>", "kkkrrr"}}) {
        SCOPED_TRACE(step.text);
        testsupport::PressKey(editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->toPlainText().toStdString(), step.text);
        EXPECT_EQ(Colours(editor), step.colours);
        EXPECT_EQ(task->c_content, step.text);
    }
    testsupport::PressKey(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->toPlainText().toStdString(), "Hi <A> <B>");
    EXPECT_EQ(Colours(editor), "kkkrrrkrrr");
}

TEST_P(MacroTreeTest, ColoursFollowTheMacrosOfTheSelectedSubTemplate) {
    Macro(0, "<A>", "a", "", "1", 1, 0);
    Macro(11, "<X>", "x", "", "1", 2, 11);
    InsertMaster(1, "master");
    InsertSubTemplate(11, "1", "apply", {{"c_content", "<X> <A>"}});
    InsertSubTemplate(12, "1", "other", {{"c_content", "<X> <A>"}});
    Open();
    struct Step { const char* select; const char* colours; };
    for (const Step& step : {Step{"apply", "rrrkrrr"}, Step{"other", "kkkkrrr"}, Step{"apply", "rrrkrrr"},
                             Step{"apply", "rrrkrrr"}}) {
        SCOPED_TRACE(step.select);
        window->tvVeltoTask->setCurrentItem(nullptr);
        Select(step.select);
        EXPECT_EQ(Colours(window->Content().redtTaskContent), step.colours);
    }
    // Back from a plain macro to the root, the same text is coloured again.
    window->Content().tvmacro->setCurrentItem(MacroNode("<A>"));
    window->Content().tvmacro->setCurrentItem(Root());
    EXPECT_EQ(Colours(window->Content().redtTaskContent), "rrrkrrr");
}

TEST_P(MacroTreeTest, CharacterCountOnEveryChange) {
    OpenOnSubTemplate("ab c");
    EXPECT_EQ(SmsCaption(), "短信模板内容（当前字数：3）");
    struct Case { const char* text; int count; };
    for (const Case& c : {Case{"ab c中文字", 6}, Case{"中", 1}, Case{"\x7f", 0}, Case{"", 0}, Case{" \n\t", 0}}) {
        SCOPED_TRACE(c.text);
        window->Content().redtTaskContent->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(SmsCaption(), "短信模板内容（当前字数：" + std::to_string(c.count) + "）");
    }
    // Quotes are removed before counting and never reach the record.
    window->Content().redtTaskContent->setPlainText("it's");
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "its");
    EXPECT_EQ(SmsCaption(), "短信模板内容（当前字数：3）");
    EXPECT_EQ(Shown()->c_content, "its");
}

TEST_P(MacroTreeTest, InsertMenuPutsTheMacroIntoTheEditorInFront) {
    InsertMacroRows();
    OpenOnSubTemplate("ab");
    QAction* insertB = nullptr;
    for (QAction* item : window->Content().pmMacro->actions())
        if (item->toolTip() == "<B>") insertB = item;
    ASSERT_NE(insertB, nullptr);
    window->Content().redtTaskContent->moveCursor(QTextCursor::End);
    insertB->trigger();
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "ab<B>");
    EXPECT_EQ(Colours(window->Content().redtTaskContent), "kkrrr");
    EXPECT_EQ(Shown()->c_content, "ab<B>");

    // A selection is replaced.
    QTextCursor select = window->Content().redtTaskContent->textCursor();
    select.setPosition(0);
    select.setPosition(2, QTextCursor::KeepAnchor);
    window->Content().redtTaskContent->setTextCursor(select);
    insertB->trigger();
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "<B><B>");

    window->Content().pgcContent->setCurrentWidget(window->Content().tsContent_wx);
    window->Content().redtTaskContentWX->setPlainText("wx ");
    window->Content().redtTaskContentWX->moveCursor(QTextCursor::End);
    insertB->trigger();
    EXPECT_EQ(window->Content().redtTaskContentWX->toPlainText().toStdString(), "wx <B>");
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "<B><B>");
}

TEST_P(MacroTreeTest, CategoryNodeEmptiesTheTreeButKeepsMacrosAndMenu) {
    InsertMacroRows();
    OpenOnSubTemplate("<A>");
    const int macros = window->Content().Macros.Count();
    const size_t items = window->Content().pmMacro->actions().size();
    Select("申请类");
    EXPECT_EQ(window->Content().tvmacro->topLevelItemCount(), 0);
    EXPECT_EQ(window->Content().Macros.Count(), macros);
    EXPECT_EQ(window->Content().pmMacro->actions().size(), items);
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "");
    EXPECT_EQ(SmsCaption(), "短信模板内容");
}

TEST_P(MacroTreeTest, CyclicMacrosEndTheWalk) {
    // A virtual macro under a general format macro: the format macro is its own descendant.
    Macro(0, "<F>", "f", "", "2", 1, 0);
    Macro(0, "<V>", "v", "", "3", 2, 1);
    OpenOnSubTemplate("");
    MacroTreeNode* first = MacroNode("<F>");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ChildTexts(first), (Texts{"<F>", "<V>"}));
    EXPECT_EQ(ChildTexts(MacroNode("<F>", first)), (Texts{"<F>", "<V>"}));
    EXPECT_EQ(MacroNode("<F>", MacroNode("<F>", first))->childCount(), 0);
}

TEST_P(MacroTreeTest, FailingStatementsAreShownAndTheRootStillSelected) {
    OpenOnSubTemplate("Hi <A>");
    boxes.Clear();
    Platform().Execute("drop table tsms_taskmacrods");
    Select("other");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("初始化直销短信第一步出错：", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_EQ(boxes.Boxes()[1].text.rfind("初始化直销短信模板第一层宏出错：", 0), 0u) << boxes.Boxes()[1].text;
    const std::string log = LogFileText();
    EXPECT_NE(log.find("初始化直销短信模板第一步出错："), std::string::npos);
    EXPECT_NE(log.find("初始化直销短信模板第一层宏出错："), std::string::npos);
    EXPECT_EQ(window->Content().tvmacro->currentItem(), Root());
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(window->Content().redtTaskContent->toPlainText().toStdString(), "other <A>");
}

INSTANTIATE_ON_ENGINES(MacroTreeTest);

}  // namespace
}  // namespace templatetest
