// The parameter grids of the template window on real platform databases: rows loaded per
// node, each type edited in the frame or check list that fits, values written back into the
// rows when they are left, and the failures reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

#include "support/ui_driver.h"
#include "template_fixture.h"
#include "templates/params/task_param_edit_date.h"
#include "templates/params/task_param_edit_list.h"

namespace templatetest {
namespace {

using Texts = std::vector<std::string>;

// Fixture for both parameter grids. Tests insert their rows first, then call Open and Select to
// load them, and move between rows with PickParam or PickMasterParam, since leaving a row is what
// writes its edited value back.
class ParameterGridTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the inserts
        // below would run for a test that has already been skipped.
        if (IsSkipped()) return;
        InsertMaster(1, "master");
        InsertSubTemplate(11, "1", "apply");
        InsertSubTemplate(12, "1", "other apply");
        // Backs kChoiceSql, so the multi-choice rows get their choices from a real query on the
        // tested engine.
        Platform().Execute("create table tparamchoice (c_code varchar(10), c_name varchar(20))");
        for (const auto& [code, name] : {std::pair{"01", "A"}, {"02", "B"}, {"03", "C"}})
            Insert("tparamchoice", {{"c_code", code}, {"c_name", name}});
    }

    // Adds a parameter row for the sub-template grid. The task is 11 for "apply" or 12 for "other
    // apply"; task 0 makes a general parameter, which is listed along with a sub-template's own
    // rows.
    void Param(int task, int serial, const std::string& type, const std::string& name, const std::string& value,
               const std::string& valueList = "") {
        Insert("TSMS_TASKPARAMDS", {{"L_TASKID", task}, {"L_SERIAL", serial}, {"C_TYPE", type},
                                    {"C_PARAMNAME", name}, {"C_VALUE", value}, {"C_VALUELIST", valueList}});
    }
    // Adds a parameter row to master template 1. Its value lives in c_format, where the
    // sub-template rows use C_VALUE.
    void MasterParam(int serial, const std::string& type, const std::string& name, const std::string& format,
                     const std::string& valueList = "") {
        Insert("tsms_task_datafmt", {{"l_smsid", 1}, {"l_serial", serial}, {"c_describe", name}, {"c_type", type},
                                     {"c_format", format}, {"c_valuelist", valueList}});
    }

    // The operator picks a row of a grid.
    void PickRow(ui::DataGrid* grid, int row) { grid->View()->selectRow(row); }
    // Finds a row by its name, so tests need not know the display order. ADD_FAILURE does not stop
    // the test: after a miss the caller goes on with -1.
    int RowOf(ui::DataGrid* grid, const std::string& name, const char* nameField) {
        for (int i = 0; i < grid->RecordCount(); ++i)
            if (grid->FieldValue(i, nameField) == name) return i;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    void PickParam(const std::string& name) { PickRow(window->Params().gridParam, RowOf(window->Params().gridParam, name, "C_PARAMNAME")); }
    void PickMasterParam(const std::string& name) {
        PickRow(window->Params().gridDSTaskParameter, RowOf(window->Params().gridDSTaskParameter, name, "c_describe"));
    }
    // Reads the value the grid holds at the moment, which can differ from the database until a
    // save.
    std::string GridValue(const std::string& name) {
        return window->Params().gridParam->FieldValue(RowOf(window->Params().gridParam, name, "C_PARAMNAME"), "C_VALUE");
    }

    // Each grid has its own panel with its own pair of frames, so the panel passed in decides
    // which pair is searched.
    template <class Frame>
    Frame* Editor(QWidget* panel) {
        Frame* found = nullptr;
        for (Frame* frame : panel->findChildren<Frame*>(Qt::FindDirectChildrenOnly)) found = frame;
        return found;
    }
    // These two look in the sub-template panel. The master grid's frames have to be fetched from
    // pnlParameterParent.
    TfrmTaskParamEditDate* DateEditor() { return Editor<TfrmTaskParamEditDate>(window->Params().pnlParamParent); }
    TfrmTaskParamEditList* ListEditor() { return Editor<TfrmTaskParamEditList>(window->Params().pnlParamParent); }

    Texts CheckListTexts(bool tickedOnly = false) {
        Texts texts;
        for (int i = 0; i < window->Params().chklstList->count(); ++i)
            if (!tickedOnly || window->Params().chklstList->item(i)->checkState() == Qt::Checked)
                texts.push_back(window->Params().chklstList->item(i)->text().toStdString());
        return texts;
    }
    // The operator ticks or unticks an item, which selects it.
    void Tick(int item, bool ticked) {
        // The row becomes current before its state changes, so whatever reacts to the change
        // already finds this item selected, as it would after an operator's click.
        window->Params().chklstList->setCurrentRow(item);
        window->Params().chklstList->item(item)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }

    // Yields texts in the same code-dash-name form as a fixed value list, such as "01-A". The
    // ordering keeps the indexes given to Tick stable: 0 is 01, 1 is 02, 2 is 03.
    static constexpr const char* kChoiceSql =
        "select c_code || '-' || c_name from tparamchoice order by c_code";
};

TEST_P(ParameterGridTest, GridColumnsAreReadOnlyWithCentredTitles) {
    Open();
    struct Expected {
        ui::DataGrid* grid;
        Texts fields;
        Texts titles;
        std::vector<int> widths;
    };
    for (const Expected& e : {Expected{window->Params().gridParam, {"C_PARAMNAME", "C_VALUE"}, {"参数名称", "参数值"}, {290, 290}},
                              Expected{window->Params().gridDSTaskParameter,
                                       {"c_describe", "c_format", "c_valuelist"},
                                       {"参数名称", "参数值", "描述"},
                                       {220, 80, 260}}}) {
        SCOPED_TRACE(e.grid->objectName().toStdString());
        // The loop below indexes the expected lists by column, so a wrong count must end the test
        // here.
        ASSERT_EQ(e.grid->ColumnCount(), int(e.fields.size()));
        for (int i = 0; i < e.grid->ColumnCount(); ++i) {
            const ui::GridColumn column = e.grid->Column(i);
            EXPECT_EQ(column.FieldName, e.fields[size_t(i)]);
            EXPECT_EQ(column.Title, e.titles[size_t(i)]);
            EXPECT_EQ(column.Width, e.widths[size_t(i)]);
            EXPECT_TRUE(column.ReadOnly);
            EXPECT_EQ(column.TitleAlignment, Qt::AlignCenter);
            EXPECT_EQ(column.Alignment, Qt::AlignLeft);
        }
    }
    // No parameter rows were inserted, so no editor has been chosen yet.
    EXPECT_EQ(window->Params().CurParamEditor, nullptr);
}

TEST_P(ParameterGridTest, EachTypeIsEditedInTheFrameOrCheckListThatFits) {
    Param(0, 1, "1", "signature", "【直销】");
    Param(11, 2, "0", "date pattern", "<yyyy>");
    Param(11, 3, "2", "weekend", "1", "0-no;1-yes;");
    Param(11, 4, "3", "rounding", "0", "0-two places;1-whole");
    Param(11, 5, "5", "levels", "01;03;", kChoiceSql);
    Param(11, 6, "4", "unknown", "u");
    Param(12, 7, "1", "of another template", "x");
    Open();
    Select("apply");

    // One general row and the five of task 11. The row of task 12 stays out.
    EXPECT_EQ(window->Params().cdsParam.RecordCount(), 6);
    EXPECT_EQ(window->Params().gridParam->RecordCount(), 6);
    EXPECT_EQ(GridValue("signature"), "【直销】");
    for (int i = 0; i < window->Params().gridParam->RecordCount(); ++i)
        EXPECT_NE(window->Params().gridParam->FieldValue(i, "C_PARAMNAME"), "of another template");

    enum class Shown { DateWithPopup, Date, List, CheckList, Default };
    struct Case {
        const char* name;
        Shown shown;
        int height;
    };
    // The order makes the panel switch between frames and check list on each move. The 0 for
    // "levels" is a filler, as no frame height is checked for a check list.
    for (const Case& c : {Case{"date pattern", Shown::DateWithPopup, 60}, Case{"weekend", Shown::List, 65},
                          Case{"signature", Shown::Date, 60}, Case{"levels", Shown::CheckList, 0},
                          Case{"rounding", Shown::List, 65}, Case{"unknown", Shown::Default, 60}}) {
        SCOPED_TRACE(c.name);
        PickParam(c.name);
        const bool checkList = c.shown == Shown::CheckList;
        EXPECT_EQ(window->Params().pnlParamParent->isHidden(), checkList);
        EXPECT_EQ(window->Params().pnlRight->isHidden(), !checkList);
        EXPECT_EQ(window->Params().spliter->isHidden(), !checkList);
        if (checkList) continue;
        const bool list = c.shown == Shown::List;
        // The date frame serves three of the outcomes, with popup, without it, and as the default.
        // The cast gives both branches a common pointer type.
        TfrmTaskParamEditBase* expected = list ? static_cast<TfrmTaskParamEditBase*>(ListEditor()) : DateEditor();
        ASSERT_EQ(window->Params().CurParamEditor, expected);
        EXPECT_FALSE(expected->isHidden());
        EXPECT_EQ(window->Params().pnlParamParent->height(), c.height);
        // "unknown" has no popup because the default editor keeps the type it last accepted. That
        // was "1" from "signature", even though "date pattern" had given the same frame a popup
        // earlier.
        if (!list) EXPECT_EQ(DateEditor()->ValuePopup() != nullptr, c.shown == Shown::DateWithPopup);
    }
    // The list editor shows the stored code's choice; the default editor the name and value.
    PickParam("weekend");
    EXPECT_EQ(ListEditor()->cmbValueList->currentText().toStdString(), "1-yes");
    EXPECT_EQ(ListEditor()->Serial, 3);
    PickParam("unknown");
    EXPECT_EQ(DateEditor()->edtDSParamName->text().toStdString(), "unknown");
    EXPECT_EQ(DateEditor()->GetValue(), "u");
    // The date frame last accepted "signature", so it still carries that row's Serial 1 while it
    // shows row 6.
    EXPECT_NE(DateEditor()->Serial, 6);
    EXPECT_TRUE(boxes.Boxes().empty());

    window->show();
    PickParam("date pattern");
    // Lets the pending layout and paint events run, so that the pictures show the finished window.
    QApplication::processEvents();
    testsupport::SavePicture(window.get(), "template_window_parameter_frame");
    testsupport::SavePicture(window->pcParameter, "parameter_date_frame");
}

TEST_P(ParameterGridTest, EditedValuesAreWrittenIntoTheRowWhenItIsLeft) {
    Param(11, 1, "1", "text", "old");
    Param(11, 2, "0", "pattern", "");
    Param(11, 3, "2", "choice", "0", "0-no;1-yes;");
    Param(11, 4, "1", "untouched", "  kept  ");
    Open();
    Select("apply");

    PickParam("text");
    // This changes the editor alone. The row gets the value on the next PickParam, trimmed by
    // GetValue.
    window->Params().CurParamEditor->SetValue("  new text ");
    PickParam("choice");
    EXPECT_EQ(GridValue("text"), "new text");
    // The value went into the row that was left, yet the data set must end up on the row the
    // operator moved to.
    EXPECT_EQ(window->Params().cdsParam.FieldByName("C_PARAMNAME").AsString(), "choice");
    // Index 1 is "1-yes", and the row receives just its code "1".
    ListEditor()->cmbValueList->setCurrentIndex(1);
    PickParam("pattern");
    EXPECT_EQ(GridValue("choice"), "1");

    // A token from the popup, then quotes refused on the way in.
    DateEditor()->edtParamValue->setText("ab");
    // The caret stands between "a" and "b", so the token splits them. The quote typed afterwards
    // is dropped, which leaves "a<yyyy>b".
    DateEditor()->edtParamValue->setCursorPosition(1);
    DateEditor()->pmItemYear->trigger();
    testsupport::TypeKeys(DateEditor()->edtParamValue, "'");
    PickParam("untouched");
    EXPECT_EQ(GridValue("pattern"), "a<yyyy>b");
    // A row left without an edit keeps its stored value, blanks and all.
    PickParam("text");
    // GetValue would return "kept" without its blanks. Writing back on each move, edited or not,
    // would therefore alter rows the operator merely passed through.
    EXPECT_EQ(GridValue("untouched"), "  kept  ");

    // Nothing reaches the database before the save; a new selection reloads the rows.
    EXPECT_EQ(Platform().Select("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 1").Row(0)[0].AsString(), "old");
    // Going to another node and back reads the rows again from the database, so the unsaved edits
    // are gone.
    Select("other apply");
    Select("apply");
    EXPECT_EQ(GridValue("text"), "old");
}

TEST_P(ParameterGridTest, MultiChoiceRowsAreTickedFromTheirValueAndGiveTheTickedCodes) {
    Param(11, 1, "5", "levels", "01;03;", kChoiceSql);
    // A value list of blanks stands for no statement at all: the check list stays empty while the
    // row still has the value "01;".
    Param(11, 2, "5", "no list", "01;", "  ");
    Param(11, 3, "5", "none ticked", "", kChoiceSql);
    Param(11, 4, "1", "text", "t");
    Open();
    Select("apply");

    PickParam("levels");
    EXPECT_EQ(CheckListTexts(), (Texts{"01-A", "02-B", "03-C"}));
    // The stored "01;03;" is split at the semicolons and each code ticks the choice that begins
    // with it.
    EXPECT_EQ(CheckListTexts(true), (Texts{"01-A", "03-C"}));
    // Unticking 03-C leaves 01-A, so the row gets "01;". Each ticked code is followed by a
    // semicolon, the last one included.
    Tick(2, false);
    PickParam("text");
    EXPECT_EQ(GridValue("levels"), "01;");
    // The editor shown before the check list stays the current one while its panel is hidden.
    PickParam("none ticked");
    EXPECT_EQ(CheckListTexts(true), Texts{});
    EXPECT_EQ(window->Params().CurParamEditor, DateEditor());
    // Ticks 02-B in a row that had no value, which gives "02;" once the row is left.
    Tick(1, true);
    PickParam("no list");
    EXPECT_EQ(GridValue("none ticked"), "02;");
    EXPECT_EQ(CheckListTexts(), Texts{});
    // An empty check list ticked nothing anew: the stored value stays.
    PickParam("text");
    EXPECT_EQ(GridValue("no list"), "01;");

    // The first item excludes the others, and the others the first.
    PickParam("levels");
    // The reloaded check list follows the value written back above, no longer the "01;03;" from
    // the database.
    EXPECT_EQ(CheckListTexts(true), (Texts{"01-A"}));
    // From here on the ticks show the exclusion in both directions. Items after the first can be
    // ticked together, as 02-B and 03-C are, until the first one is ticked and clears them.
    Tick(1, true);
    EXPECT_EQ(CheckListTexts(true), (Texts{"02-B"}));
    Tick(2, true);
    EXPECT_EQ(CheckListTexts(true), (Texts{"02-B", "03-C"}));
    Tick(0, true);
    EXPECT_EQ(CheckListTexts(true), (Texts{"01-A"}));
    Tick(2, true);
    EXPECT_EQ(CheckListTexts(true), (Texts{"03-C"}));
    // Unticking the last ticked item leaves nothing ticked. The first item does not come back by
    // itself.
    Tick(2, false);
    EXPECT_EQ(CheckListTexts(true), Texts{});
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(ParameterGridTest, CheckListAnswersARealClick) {
    // The stored value ticks 02-B, so the click has another tick to clear.
    Param(11, 1, "5", "levels", "02;", kChoiceSql);
    Open();
    window->resize(1016, 644);
    window->show();
    Select("apply");
    // The item's rectangle is read below, so the layout must have settled first.
    QApplication::processEvents();
    QListWidget* list = window->Params().chklstList;
    ASSERT_EQ(list->count(), 3);
    // A click on the first item's check box ticks it and unticks the others.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(list->item(0));
    // Without this flag the style reserves no room for a check box in the item, and there would be
    // no proper rectangle to click.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // visualItemRect works in viewport coordinates, so the click has to go to the viewport and not
    // to the list widget.
    testsupport::Click(list->viewport(), box.center());
    EXPECT_EQ(CheckListTexts(true), (Texts{"01-A"}));
}

TEST_P(ParameterGridTest, ACheckListNeverGivesTheValueOfAnotherRow) {
    // A type stored with blanks shows in the default editor, so the check list of the row
    // shown before it is not this row's.
    Param(11, 1, "5", "levels", "01;", kChoiceSql);
    // The padded type is not taken for "5", and no editor accepts it after trimming either, so the
    // row falls to the default editor.
    Param(11, 2, " 5 ", "padded", "03;");
    Open();
    Select("apply");
    PickParam("levels");
    PickParam("padded");
    EXPECT_FALSE(window->Params().pnlParamParent->isHidden());
    // The check list still holds the ticks of "levels" while this row is shown. If leaving the row
    // read them, "padded" would turn from "03;" into "01;".
    EXPECT_EQ(CheckListTexts(true), (Texts{"01-A"}));
    PickParam("levels");
    EXPECT_EQ(GridValue("padded"), "03;");
}

TEST_P(ParameterGridTest, ACategoryShowsTheGeneralParameters) {
    Param(0, 1, "1", "general", "g");
    Param(11, 2, "1", "own", "o");
    Open();
    // A category node has no task of its own, so just the rows of task 0 are listed.
    Select("申请类");
    ASSERT_EQ(window->Params().gridParam->RecordCount(), 1);
    EXPECT_EQ(window->Params().gridParam->FieldValue(0, "C_PARAMNAME"), "general");
    // The editor is already in place although no row was picked: loading the rows shows the first
    // one.
    EXPECT_EQ(window->Params().CurParamEditor, DateEditor());
}

TEST_P(ParameterGridTest, MasterParametersAreEditedBelowTheirOwnGrid) {
    MasterParam(1, "0", "date format", "<yyyy>-<mm>");
    MasterParam(2, "4", "type four", "x", "described");
    MasterParam(3, "", "no type", "y");
    MasterParam(4, "5", "multi", "01;", kChoiceSql);
    MasterParam(5, "2", "choice", "1", "0-no;1-yes");
    Open();
    Select("master");
    ASSERT_EQ(window->Params().gridDSTaskParameter->RecordCount(), 5);
    // Type "4" has no choices, and its value list text appears as the plain description in the
    // third column.
    EXPECT_EQ(window->Params().gridDSTaskParameter->FieldValue(1, "c_valuelist"), "described");
    auto* masterDate = Editor<TfrmTaskParamEditDate>(window->Params().pnlParameterParent);
    auto* masterList = Editor<TfrmTaskParamEditList>(window->Params().pnlParameterParent);
    // Both grids share CurParamEditor. After a master is selected it points to a frame on the
    // master panel.
    EXPECT_EQ(window->Params().CurParamEditor, masterDate);
    EXPECT_NE(masterDate->ValuePopup(), nullptr);

    // None of these types has an editor of its own here. Even type "5" goes to the default editor,
    // since the check list belongs to the sub-template grid and stays empty.
    for (const char* name : {"type four", "no type", "multi"}) {
        SCOPED_TRACE(name);
        PickMasterParam(name);
        EXPECT_EQ(window->Params().CurParamEditor, masterDate);
        EXPECT_EQ(masterDate->edtDSParamName->text().toStdString(), name);
        EXPECT_EQ(window->Params().chklstList->count(), 0);
        EXPECT_TRUE(DateEditor()->isHidden());
        EXPECT_TRUE(ListEditor()->isHidden());
    }
    PickMasterParam("choice");
    EXPECT_EQ(window->Params().CurParamEditor, masterList);
    EXPECT_EQ(window->Params().pnlParameterParent->height(), 65);
    // Index 0 is "0-no", so leaving the row replaces its stored "1" with "0".
    masterList->cmbValueList->setCurrentIndex(0);
    PickMasterParam("date format");
    EXPECT_EQ(window->Params().gridDSTaskParameter->FieldValue(4, "c_format"), "0");
    masterDate->SetValue(" <yy> ");
    PickMasterParam("choice");
    EXPECT_EQ(window->Params().gridDSTaskParameter->FieldValue(0, "c_format"), "<yy>");
    // The default editor kept the Serial of its last accepted row, so the rows it showed
    // otherwise are not written from it.
    PickMasterParam("type four");
    // The frame's Serial is still 1 from "date format" while the row shown has Serial 2. The two
    // do not match, so "changed" is dropped and the row keeps "x".
    masterDate->SetValue("changed");
    PickMasterParam("choice");
    EXPECT_EQ(window->Params().gridDSTaskParameter->FieldValue(1, "c_format"), "x");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(ParameterGridTest, FailedLoadsAreReportedAndKeepThePreviousRows) {
    Param(11, 1, "1", "text", "t");
    MasterParam(1, "1", "format", "f");
    Open();
    // Both nodes are loaded once while the tables still exist, which gives each data set one row
    // that has to survive the failed loads below.
    Select("apply");
    Select("master");
    Platform().Execute("drop table TSMS_TASKPARAMDS");
    Platform().Execute("drop table tsms_task_datafmt");

    struct Case {
        const char* node;
        const char* text;
        // The data set whose load fails in this case.
        TClientDataSet* rows;
    };
    for (const Case& c : {Case{"other apply", "读取子直销模板参数出错：", &window->Params().cdsParam},
                          Case{"master", "读取直销模板参数出错：", &window->Params().cdsDSTaskParameter}}) {
        SCOPED_TRACE(c.node);
        boxes.Clear();
        Select(c.node);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const ui::MessageRequest& box = boxes.Boxes()[0];
        EXPECT_EQ(box.caption, "系统提示");
        EXPECT_EQ(box.buttons, ui::Buttons::Ok);
        // Finding the text from the start at position 0 means that the message begins with it. The
        // next check then asks for something after the prefix, so the cause has to be part of the
        // message.
        EXPECT_EQ(box.text.rfind(c.text, 0), 0u) << box.text;
        EXPECT_GT(box.text.size(), std::string(c.text).size());
        EXPECT_NE(LogFileText().find(box.text), std::string::npos);
        // A failed load must not empty the grid: the single row from the earlier load is still
        // there.
        EXPECT_EQ(c.rows->RecordCount(), 1);
    }
}

TEST_P(ParameterGridTest, AFailingMultiChoiceStatementReachesTheOperatorsMove) {
    Param(11, 1, "1", "text", "t");
    Param(11, 2, "5", "broken", "01;", "select c_code from no_such_table");
    Open();
    Select("apply");
    // Cleared after the load, so the one box counted below comes from moving to the broken row.
    boxes.Clear();
    PickParam("broken");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("no_such_table"), std::string::npos) << boxes.Boxes()[0].text;
    // The flag must be down again although filling the list failed, as the moves below still have
    // to switch editors.
    EXPECT_FALSE(window->Params().InAfterScroll);
    EXPECT_EQ(CheckListTexts(), Texts{});
    // The grid goes on working, and the row whose list could not be filled keeps its value,
    // in the grid and through a save.
    PickParam("text");
    EXPECT_EQ(window->Params().CurParamEditor, DateEditor());
    EXPECT_EQ(GridValue("broken"), "01;");
    PickParam("broken");
    boxes.Clear();
    // Saves while the broken row is current. Its check list is empty, and taking that as the value
    // would wipe the stored "01;".
    EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
    EXPECT_EQ(Platform().Select("select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 2").Row(0)[0].AsString(), "01;");
}

// A stored code that none of the row's choices has stays the row's value while the operator
// only passes through the row; a choice picked replaces it.
TEST_P(ParameterGridTest, AStoredCodeOutsideTheChoicesStaysUntilOneIsPicked) {
    Param(11, 1, "2", "choice", "7", "0-no;1-yes;");
    Param(11, 2, "1", "text", "t");
    MasterParam(1, "3", "master choice", "9", "0-no;1-yes");
    MasterParam(2, "1", "other", "o");
    struct Case {
        const char* node;
        // A pointer to member, because the grid can be looked up only once Open has provided the
        // window for this case.
        ui::DataGrid* templates::ParamGridsPage::*grid;
        const char* nameField;
        const char* valueField;
        const char* choiceRow;
        const char* otherRow;
        const char* stored;
        // Holds a whole select statement, which reads the stored value back from the database
        // after the save.
        const char* table;
    };
    const Case cases[] = {
        {"apply", &templates::ParamGridsPage::gridParam, "C_PARAMNAME", "C_VALUE", "choice", "text", "7",
         "select C_VALUE from TSMS_TASKPARAMDS where L_SERIAL = 1"},
        {"master", &templates::ParamGridsPage::gridDSTaskParameter, "c_describe", "c_format", "master choice", "other", "9",
         "select c_format from tsms_task_datafmt where l_serial = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Open();
        Select(c.node);
        ui::DataGrid* grid = window->Params().*(c.grid);
        // The row number is kept, so the value can be read later while another row is current.
        const int choice = RowOf(grid, c.choiceRow, c.nameField);
        PickRow(grid, choice);
        // The cast gives null if some other editor is current, and the next check stops the test
        // before the pointer is used.
        auto* editor = dynamic_cast<TfrmTaskParamEditList*>(window->Params().CurParamEditor);
        ASSERT_NE(editor, nullptr);
        // The stored code, 7 or 9, matches neither 0 nor 1, so nothing is selected and GetValue is
        // empty. Written back as it is, that would blank the row.
        EXPECT_EQ(editor->cmbValueList->currentIndex(), -1);
        PickRow(grid, RowOf(grid, c.otherRow, c.nameField));
        EXPECT_EQ(grid->FieldValue(choice, c.valueField), c.stored);
        PickRow(grid, choice);
        // The save happens with the row current and still nothing selected, so this covers the
        // save as well as the move away.
        EXPECT_TRUE(window->SaveTask(window->tvVeltoTask->currentItem()));
        EXPECT_EQ(Platform().Select(c.table).Row(0)[0].AsString(), c.stored);

        // With a real choice the editor has a value again: "1-yes" puts "1" in place of the stored
        // code.
        editor->cmbValueList->setCurrentIndex(1);
        PickRow(grid, RowOf(grid, c.otherRow, c.nameField));
        EXPECT_EQ(grid->FieldValue(choice, c.valueField), "1");
    }
}

TEST_P(ParameterGridTest, AnEditorOfTheOtherGridIsNeverWrittenIntoARow) {
    Param(11, 1, "1", "text", "sub value");
    Param(11, 2, "1", "second", "s");
    // The serial is 1 on purpose, the same as that of the sub-template row "text". Comparing the
    // Serial alone would take this editor for that row's own.
    MasterParam(1, "1", "format", "master value");
    Open();
    Select("apply");
    Select("master");
    // The sub-template rows stay while the next load fails; the editor shown is the master's.
    Platform().Execute("drop table TSMS_TASKPARAMDS");
    Select("other apply");
    // Makes sure that the old rows are still loaded and that the first one is current, otherwise
    // the move below would leave a different row and prove nothing.
    ASSERT_EQ(window->Params().cdsParam.FieldByName("L_SERIAL").AsInteger(), 1);
    PickParam("second");
    // The current editor holds "master value" under Serial 1 when row 1 is left. The row keeps its
    // text because that editor belongs to the other grid.
    EXPECT_EQ(GridValue("text"), "sub value");
}

// TEST_P bodies do not run until their suite is instantiated. This line runs the ones above on the
// engines.
INSTANTIATE_ON_ENGINES(ParameterGridTest);

// A suite of its own: the tests of the base fixture are not repeated here, but its SetUp and
// helpers are inherited, so the rows inserted there exist beside the demo data.
class DemoParametersTest : public ParameterGridTest {
protected:
    bool WithDemoData() const override { return true; }
};

// The demo data shows parameters of every kind; its multi-choice statement runs on the engine.
TEST_P(DemoParametersTest, DemoTemplatesShowTheirParameters) {
    Open();
    Select("申请受理通知");
    EXPECT_EQ(window->Params().gridParam->RecordCount(), 4);
    PickParam("发送的客户级别");
    EXPECT_EQ(CheckListTexts(), (Texts{"1-普通客户", "2-银卡客户", "3-金卡客户"}));
    // The ticks come from the demo row's stored value. They leave out the first choice, in line
    // with the rule that it excludes the others.
    EXPECT_EQ(CheckListTexts(true), (Texts{"2-银卡客户", "3-金卡客户"}));
    window->show();
    QApplication::processEvents();
    testsupport::SavePicture(window->pcParameter, "parameter_check_list_" + EngineName());
    Select("直销短信模板");
    EXPECT_EQ(window->Params().gridDSTaskParameter->RecordCount(), 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The derived suite needs its own instantiation, as the one for the base fixture does not cover
// it.
INSTANTIATE_ON_ENGINES(DemoParametersTest);

}  // namespace
}  // namespace templatetest
