/*
 * Checks the column settings dialog against a real layout file. Tests write DsGridConfig.xml into
 * a temporary folder, open the dialog on it, work its list and buttons as an operator would, and
 * read the file back. Rows shows what the list displays and StoredColumns what was saved, so the
 * two are judged apart. Where the result of ShowColumnSettings matters, ShowAndDo acts on the
 * dialog from a timer while the modal call blocks. Message boxes are collected in boxes_ and
 * compared by count and text.
 */
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "grid/layout_fixture.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "support/ui_driver.h"
#include "windows/column_settings_dialog.h"
#include "windows/grid_cfg.h"

using namespace gridtest;
using testsupport::ReadFile;
using windows::TcolumnCollection;
using windows::TfrmShowSet;
using windows::TGridCfg;

namespace {

// The dialog is always opened for this grid; one test writes a file that lacks it on purpose.
constexpr char kKey[] = "DsSendSms";

// What the layout file holds of one column after the dialog.
struct Stored {
    std::string Id;
    // A number and not a flag: layouts here also hold 2 and 3, and the tests must tell a kept 3
    // from a written 0.
    int Checked;
    int OrderNum;
    // Lets EXPECT_EQ compare whole vectors of columns, order included.
    bool operator==(const Stored&) const = default;
};

// GoogleTest finds this operator through the argument's namespace, so a failed comparison prints
// "C_MOBILE checked 1 at 2" and not raw bytes.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << s.Id << " checked " << s.Checked << " at " << s.OrderNum;
}

class ColumnSettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& content) { WriteLayout(dir_.path(), content); }
    std::string File() const { return (dir_ / "DsGridConfig.xml").string(); }
    std::string Bytes() const { return ReadFile(dir_ / "DsGridConfig.xml"); }

    std::vector<Stored> StoredColumns() const {
        // A new TGridCfg opens the file again, so changes that were never saved cannot show up
        // here. The result is in document order, not in display order.
        TcolumnCollection columns = TGridCfg(File()).GetColumns(kKey);
        std::vector<Stored> stored;
        for (int i = 0; i < columns.Count(); ++i) {
            const auto& c = columns.GetColumnItem(i);
            stored.push_back({c.Id, c.Checked, c.OrderNum});
        }
        return stored;
    }

    // Row texts with their ticks, as the operator sees them: "+name" ticked, "-name" not.
    static std::vector<std::string> Rows(const TfrmShowSet& dialog) {
        std::vector<std::string> rows;
        for (int r = 0; r < dialog.lbCol->count(); ++r) {
            QListWidgetItem* item = dialog.lbCol->item(r);
            // Anything but a full tick, a partial one included, counts as "-".
            rows.push_back((item->checkState() == Qt::Checked ? "+" : "-") + item->text().toStdString());
        }
        return rows;
    }

    // Runs ShowColumnSettings and lets act work on the dialog once it shows modally.
    int32_t ShowAndDo(const std::function<void(TfrmShowSet&)>& act) {
        // The timer is queued before the call at the end of this method and fires only once the
        // dialog's own event loop runs. The captured references stay valid because that call does
        // not return before the dialog is closed.
        QTimer::singleShot(0, [&] {
            TfrmShowSet* dialog = nullptr;
            // ShowColumnSettings creates the dialog itself and hands out no pointer, so it is
            // looked up by type among the visible top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TfrmShowSet*>(w); d && d->isVisible()) dialog = d;
            if (!dialog || QApplication::activeModalWidget() != dialog) {
                ADD_FAILURE() << "the dialog is not shown modally";
                // Some other modal window would keep the call below blocked for good; closing it
                // lets the test fail instead of hang.
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            act(*dialog);
            // act is expected to close the dialog. If it did not, rejecting it here ends the modal
            // loop so that the failure gets reported.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        return windows::ShowColumnSettings(File(), kKey, host_.Context());
    }

    // Must stay declared before host_: members are initialised in this order, and the connection
    // string of host_ is built from the folder's path.
    testsupport::TempDir dir_;
    testsupport::TestHost host_{"Provider=SQLite;Data Source=" + (dir_ / "platform.db").string()};
    testsupport::MessageRecorder boxes_;
};

// Four columns in positions 1 to 4, in another document order.
const std::string kFour = Layout(Grid(kKey, Column("C_CONTENT", "发送内容", 1, 300, 0, 3) +
                                                Column("C_MOBILE", "接收号码", 1, 100, 0, 1) +
                                                Column("L_SERIALNO", "发送序号", 0, 60, 1, 2) +
                                                Column("C_MEDIATYPE", "消息类型", 2, 80, 0, 4)));

// Positions 1 to 4 belong to C_MOBILE, L_SERIALNO, C_CONTENT and C_MEDIATYPE, and the rows follow
// them although the file starts with C_CONTENT. C_MEDIATYPE holds 2, which shows as unticked just
// like 0.
TEST_F(ColumnSettingsTest, RowsStandInDisplayOrderTickedWhenVisible) {
    Write(kFour);
    TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"+接收号码", "-发送序号", "+发送内容", "-消息类型"}));
    EXPECT_TRUE(dialog.lbCol->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Positions, not row numbers, are written: the row of 丁 is the third, its position 4.
TEST_F(ColumnSettingsTest, OnlyTheFirstColumnOfAPositionGetsARowAndTheOthersKeepTheirValues) {
    // B and C share position 2 and B comes first in the document, so C gets no row. E stands at 9,
    // beyond the number of columns, and gets none either.
    Write(Layout(Grid(kKey, Column("A", "甲", 1, 10, 0, 1) + Column("B", "乙", 0, 10, 0, 2) +
                                Column("C", "丙", 3, 10, 0, 2) + Column("D", "丁", 1, 10, 0, 4) +
                                Column("E", "戊", 1, 10, 0, 9))));
    TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"+甲", "-乙", "+丁"}));
    dialog.btnSaveSet->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Columns without a row are not touched by the save: C keeps its 3, where an unticked row
    // would have been written as 0, and E keeps position 9.
    EXPECT_EQ(StoredColumns(), (std::vector<Stored>{{"A", 1, 1}, {"B", 0, 2}, {"C", 3, 2}, {"D", 1, 4},
                                                    {"E", 1, 9}}));
}

TEST_F(ColumnSettingsTest, MovesAndTicksAreWrittenWhenConfirmed) {
    Write(kFour);
    TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
    dialog.lbCol->setCurrentRow(1);
    dialog.btnUp->click();              // 发送序号 before 接收号码, each with its tick
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"-发送序号", "+接收号码", "+发送内容", "-消息类型"}));
    // The selection travels with the moved row, so pressing the button again would move the same
    // column further.
    EXPECT_EQ(dialog.lbCol->currentRow(), 0);
    EXPECT_EQ(dialog.lbCol->selectedItems().size(), 1);
    // Row 0 is now 发送序号, stored as 0; ticking it after the move shows that the tick goes with the
    // column and not with the row number.
    dialog.lbCol->item(0)->setCheckState(Qt::Checked);
    dialog.lbCol->setCurrentRow(2);
    dialog.btnDown->click();            // 发送内容 after 消息类型
    dialog.lbCol->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"+发送序号", "+接收号码", "-消息类型", "-发送内容"}));
    EXPECT_EQ(dialog.lbCol->currentRow(), 3);
    // From the top the rows are now L_SERIALNO, C_MOBILE, C_MEDIATYPE and C_CONTENT, so the save
    // gives them positions 1, 2, 3 and 4.
    dialog.btnSaveSet->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Document order stays; the unticked column that held 2 is written with 0.
    EXPECT_EQ(StoredColumns(), (std::vector<Stored>{{"C_CONTENT", 0, 4}, {"C_MOBILE", 1, 2},
                                                    {"L_SERIALNO", 1, 1}, {"C_MEDIATYPE", 0, 3}}));
    // Name, width and check box setting are not edited in this dialog and must survive the save.
    TcolumnCollection columns = TGridCfg(File()).GetColumns(kKey);
    EXPECT_EQ(columns.GetColumnItem(0).Name, "发送内容");
    EXPECT_EQ(columns.GetColumnItem(0).Width, 300);
    EXPECT_EQ(columns.GetColumnItem(2).Checkbox, 1);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ColumnSettingsTest, MovesPastTheEndsOrWithoutASelectedRowChangeNothing) {
    struct Case {
        const char* name;
        int selected;    // -1 none
        bool up;
    };
    // Rows count from 0, so with four columns row 3 is the bottom one.
    const Case cases[] = {{"top row up", 0, true}, {"bottom row down", 3, false},
                          {"nothing selected, up", -1, true}, {"nothing selected, down", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has saved its dialog, so the file is written afresh to give each case
        // the same start.
        Write(kFour);
        TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
        const std::vector<std::string> before = Rows(dialog);
        // For -1 the list stays as the constructor left it, which also checks that the dialog
        // opens without a row the buttons would move.
        if (c.selected >= 0) dialog.lbCol->setCurrentRow(c.selected);
        (c.up ? dialog.btnUp : dialog.btnDown)->click();
        EXPECT_EQ(Rows(dialog), before);
        dialog.btnSaveSet->click();
        // The file is not byte for byte the same after this save, because the 2 of C_MEDIATYPE
        // becomes 0; hence the comparison by column values.
        EXPECT_EQ(StoredColumns(), (std::vector<Stored>{{"C_CONTENT", 1, 3}, {"C_MOBILE", 1, 1},
                                                        {"L_SERIALNO", 0, 2}, {"C_MEDIATYPE", 0, 4}}));
    }
}

TEST_F(ColumnSettingsTest, CancellingAfterMovesAndTicksWritesNothing) {
    using Close = std::function<void(TfrmShowSet&)>;
    const std::pair<const char*, Close> ways[] = {
        {"取消", [](TfrmShowSet& d) { d.SeSkinButton2->click(); }},
        {"close box", [](TfrmShowSet& d) { d.close(); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Write(kFour);
        // Each way of closing follows a move and a tick, so a save made by mistake would alter the
        // file.
        int32_t result = ShowAndDo([&](TfrmShowSet& d) {
            d.lbCol->setCurrentRow(1);
            d.btnUp->click();
            d.lbCol->item(3)->setCheckState(Qt::Checked);
            close(d);
        });
        EXPECT_EQ(result, 0);
        // Comparing bytes is stricter than comparing columns: even a save of unchanged rows would
        // turn the 2 of C_MEDIATYPE into 0 and be noticed.
        EXPECT_EQ(Bytes(), kFour);
    }
}

TEST_F(ColumnSettingsTest, ConfirmingReportsOneAlsoWhenTheSaveFails) {
    Write(kFour);
    EXPECT_EQ(ShowAndDo([](TfrmShowSet& d) { d.btnSaveSet->click(); }), 1);
    EXPECT_TRUE(boxes_.Boxes().empty());

    int32_t result = ShowAndDo([&](TfrmShowSet& d) {
        // Removed only after the dialog has loaded its columns, so reading succeeds and just the
        // save fails.
        std::filesystem::remove(File());
        d.btnSaveSet->click();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].caption, "系统提示");
    // rfind with start 0 looks only at the beginning of the text, so this is a prefix test. The
    // size check after it demands that some reason follows the prefix.
    EXPECT_EQ(boxes_.Boxes()[0].text.rfind("保存列配置出错:", 0), 0u) << boxes_.Boxes()[0].text;
    EXPECT_GT(boxes_.Boxes()[0].text.size(), std::string("保存列配置出错:").size());
}

TEST_F(ColumnSettingsTest, AnUnreadableLayoutSaysSoAndOpensEmpty) {
    struct Case {
        const char* name;
        std::string content;   // empty: no file
        bool confirmFails;
    };
    // The first two files cannot be opened at all, so confirming fails too. The third is
    // well-formed XML with a bad width: its columns cannot be read, yet confirming with no rows
    // brings no second message.
    const Case cases[] = {
        {"missing file", "", true},
        {"ill-formed file", "<DBGRIDS><DBGRID>", true},
        {"a value that is no number", Layout(Grid(kKey, Column("A", "甲", "1", "wide", "0", "1"))), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous case; remove reports a missing file by returning false
        // and does not throw.
        std::filesystem::remove(File());
        if (!c.content.empty()) Write(c.content);
        boxes_.Clear();
        TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
        EXPECT_EQ(dialog.lbCol->count(), 0);
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_EQ(boxes_.Boxes()[0].caption, "系统提示");
        EXPECT_EQ(boxes_.Boxes()[0].buttons, ui::Buttons::Ok);
        // This message ends in a full-width colon, the save message in an ASCII one, so the two
        // prefixes are not to be unified in the tests.
        EXPECT_EQ(boxes_.Boxes()[0].text.rfind("读取列信息出错：", 0), 0u) << boxes_.Boxes()[0].text;
        dialog.btnSaveSet->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // One box comes from opening the dialog; a second appears only where the save fails as
        // well. The dialog is accepted in either case.
        ASSERT_EQ(boxes_.Boxes().size(), c.confirmFails ? 2u : 1u);
        if (c.confirmFails) {
            EXPECT_EQ(boxes_.Boxes()[1].text.rfind("保存列配置出错:", 0), 0u);
        }
    }
}

TEST_F(ColumnSettingsTest, AGridKeyTheFileLacksListsNothingAndConfirmingKeepsTheFile) {
    // A readable file without the wanted key is no error: the list is empty and neither opening
    // nor confirming shows a message, unlike the unreadable files above.
    Write(Layout(Grid("DsData", Column("A", "甲", 1, 10, 0, 1))));
    TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
    EXPECT_EQ(dialog.lbCol->count(), 0);
    dialog.btnSaveSet->click();
    EXPECT_TRUE(boxes_.Boxes().empty());
    TcolumnCollection columns = TGridCfg(File()).GetColumns("DsData");
    ASSERT_EQ(columns.Count(), 1);
    EXPECT_EQ(columns.GetColumnItem(0).Checked, 1);
}

TEST_F(ColumnSettingsTest, LayoutAndPicture) {
    Write(kFour);
    // Added before the dialog is built, since the dialog's style sheet is compared with this entry
    // below.
    host_.Skins().push_back("QListWidget { background: #fffff0; }");
    TfrmShowSet dialog(nullptr, File(), kKey, host_.Context());
    dialog.lbCol->setCurrentRow(1);
    dialog.show();
    QApplication::processEvents();

    EXPECT_EQ(dialog.windowTitle(), "表格设置");
    EXPECT_EQ(dialog.size(), QSize(230, 333));
    // Equal minimum and maximum sizes mean that the operator cannot resize the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.font().pixelSize(), 12);
    EXPECT_EQ(dialog.styleSheet().toStdString(), host_.Skins()[0]);
    struct Control {
        QWidget* widget;
        const char* name;
        QString text;
        QRect geometry;
    };
    // The label's entry takes its text from the dialog itself; the loop compares texts of buttons
    // only, so the label is checked against its literal below.
    const Control controls[] = {
        {dialog.SeSkinLabel1, "SeSkinLabel1", dialog.SeSkinLabel1->text(), {10, 10, 132, 12}},
        {dialog.lbCol, "lbCol", {}, {10, 32, 207, 228}},
        {dialog.btnUp, "btnUp", "上移", {144, 270, 35, 22}},
        {dialog.btnDown, "btnDown", "下移", {182, 270, 35, 22}},
        {dialog.btnSaveSet, "btnSaveSet", "确定", {93, 298, 60, 25}},
        {dialog.SeSkinButton2, "SeSkinButton2", "取消", {157, 298, 60, 25}},
    };
    EXPECT_EQ(dialog.SeSkinLabel1->text(), "请勾选需要显示的数据列");
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->objectName(), c.name);
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        // Null for the label and the list, which skips the text comparison for them.
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.text);
        }
    }
    EXPECT_EQ(dialog.lbCol->visualItemRect(dialog.lbCol->item(1)).height(), 16);

    std::filesystem::path picture = testsupport::SavePicture(&dialog, "column_settings_dialog");
    // Only proves that a picture was written; its look is left to whoever opens it.
    EXPECT_GT(std::filesystem::file_size(picture), 0u) << picture;
}

}  // namespace
