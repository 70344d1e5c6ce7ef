/*
 * Checks the data grid widget and the row storage behind it. The DataGridTest cases show a grid of
 * fixed size, add columns, feed it records at once or in parts, and read the outcome through the
 * table view's model, the header and the footer. The grid's column index means the place on
 * screen, while the Qt view counts columns as they were added, and several tests move a section to
 * keep the two apart. The GridRowsTest cases need no widget and compare stored texts with those
 * put in.
 */
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "ui/data_grid.h"

using ui::DataGrid;
using ui::GridColumn;

namespace {

// The title repeats the field name, so a header text can be checked against the name given here.
GridColumn Field(const std::string& name, int width = 80) {
    GridColumn column;
    column.FieldName = name;
    column.Title = name;
    column.Width = width;
    return column;
}

ui::GridRecords Records(int count) {
    ui::GridRecords records{{"C_NAME", "C_FLAG"}, {}};
    // Names count from n0 and flags alternate: record 2 is {"n2", "0"}, record 3 is {"n3", "1"}.
    for (int i = 0; i < count; ++i) records.Values.push_back({"n" + std::to_string(i), i % 2 ? "1" : "0"});
    return records;
}

class DataGridTest : public ::testing::Test {
protected:
    // The grid is shown at a known size so that header sections and footer cells have real
    // geometry to compare.
    DataGridTest() {
        grid_.resize(500, 300);
        grid_.show();
    }
    // The footer cell lies exactly under the column's title section.
    void ExpectFooterUnderTitle(int index) {
        QHeaderView* header = grid_.View()->horizontalHeader();
        // index is the place on screen; sections are addressed by their logical number. With the
        // fourth column moved to the front, index 0 gives logical 3.
        int logical = header->logicalIndex(index);
        // The section position is relative to the header, which accounts for scrolling, and is
        // mapped to the grid's coordinates, the ones FooterCellRect answers in.
        QRect section(header->mapTo(&grid_, QPoint(header->sectionViewportPosition(logical), 0)),
                      QSize(header->sectionSize(logical), header->height()));
        QRect cell = grid_.FooterCellRect(index);
        EXPECT_EQ(cell.left(), section.left());
        EXPECT_EQ(cell.width(), section.width());
        EXPECT_GE(cell.top(), grid_.View()->geometry().bottom());
    }

    DataGrid grid_;
};

// Field lookup ignores case but the header keeps the title as written. A column or a field name
// that the records lack yields an empty text and no error.
TEST_F(DataGridTest, ColumnsShowTheirFieldWhateverItsLetterCase) {
    grid_.AddColumn(Field("c_name"));
    grid_.AddColumn(Field("C_MISSING"));
    grid_.SetRecords(Records(3));
    QAbstractItemModel* model = grid_.View()->model();
    EXPECT_EQ(model->data(model->index(2, 0)).toString(), "n2");
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), "");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "c_name");
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid_.FieldValue(1, "C_Name"), "n1");
    EXPECT_EQ(grid_.FieldValue(1, "NONE"), "");
}

TEST_F(DataGridTest, CheckBoxesTickTheCheckedValueAndGreyOthers) {
    GridColumn flag = Field("C_FLAG");
    flag.Checkbox = true;
    flag.CheckedValue = "1";
    flag.UncheckedValue = "0";
    grid_.AddColumn(flag);
    // "2" and an empty text equal neither the checked nor the unchecked value, so both come out as
    // partially checked.
    grid_.SetRecords({{"C_FLAG"}, {{"1"}, {"0"}, {"2"}, {""}}});
    QAbstractItemModel* model = grid_.View()->model();
    std::vector<Qt::CheckState> states;
    for (int r = 0; r < 4; ++r) states.push_back(model->data(model->index(r, 0), Qt::CheckStateRole).value<Qt::CheckState>());
    EXPECT_EQ(states, (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked, Qt::PartiallyChecked}));
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());   // no text beside the box
}

TEST_F(DataGridTest, TheCountFooterFollowsTheRecordsAndItsPattern) {
    grid_.AddColumn(Field("C_NAME"));
    grid_.SetFooterRowCount(1);
    // The zeros in the pattern stand for the count and set its least width: 25 records turn "共0条"
    // into "共25条" and "000 rows" into "025 rows".
    grid_.SetColumnFooter(0, {ui::FooterValueType::Count, "共0条", Qt::AlignHCenter});
    EXPECT_EQ(grid_.FooterText(0), "共0条");
    grid_.SetRecords(Records(25));
    EXPECT_EQ(grid_.FooterText(0), "共25条");
    grid_.SetColumnFooter(0, {ui::FooterValueType::Count, "000 rows", Qt::AlignHCenter});
    EXPECT_EQ(grid_.FooterText(0), "025 rows");
    grid_.AddColumn(Field("C_FLAG"));
    // A column that was given no footer has an empty one, even though the footer row is on.
    EXPECT_EQ(grid_.FooterText(1), "");
}

TEST_F(DataGridTest, HiddenColumnsKeepTheirWidth) {
    GridColumn hidden = Field("C_FLAG", 120);
    hidden.Visible = false;
    grid_.AddColumn(Field("C_NAME", 70));
    grid_.AddColumn(hidden);
    EXPECT_TRUE(grid_.View()->isColumnHidden(1));
    // Qt reports size 0 for a hidden section, so the grid has to remember the 120 by other means.
    EXPECT_EQ(grid_.Column(1).Width, 120);
    grid_.View()->setColumnWidth(0, 95);   // as the operator drags it
    EXPECT_EQ(grid_.Column(0).Width, 95);
    // Code that walks the footer cells must expect a null rectangle for a hidden column.
    EXPECT_TRUE(grid_.FooterCellRect(1).isNull());
}

TEST_F(DataGridTest, TheFooterStaysUnderItsColumnWhenColumnsAreResizedMovedOrScrolled) {
    // Eight columns of 90 make 720, and 780 after the resize below; the grid is 500 wide, so there
    // is something to scroll.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"}) grid_.AddColumn(Field(name, 90));
    grid_.SetFooterRowCount(1);
    grid_.SetRecords(Records(5));
    QHeaderView* header = grid_.View()->horizontalHeader();
    grid_.View()->setColumnWidth(1, 150);
    // Both arguments are places on screen. The order becomes D, A, B, C, E and so on, which puts B
    // at index 2.
    header->moveSection(3, 0);             // D first
    EXPECT_EQ(grid_.Column(0).FieldName, "D");
    EXPECT_EQ(grid_.Column(2).FieldName, "B");
    grid_.View()->horizontalScrollBar()->setValue(100);
    // Lets pending layout work finish before positions are compared.
    QCoreApplication::processEvents();
    for (int i = 0; i < grid_.ColumnCount(); ++i) {
        SCOPED_TRACE(i);
        ExpectFooterUnderTitle(i);
    }
}

TEST_F(DataGridTest, NewRecordsKeepTheColumnsAsTheyStand) {
    grid_.AddColumn(Field("C_NAME", 70));
    grid_.AddColumn(Field("C_FLAG", 70));
    grid_.View()->horizontalHeader()->moveSection(1, 0);
    // The view counts columns as added, so 0 is C_NAME although it now stands second; that is why
    // the 140 is expected at Column(1).
    grid_.View()->setColumnWidth(0, 140);
    grid_.SetRecords(Records(4));
    grid_.SetRecords(Records(2));
    EXPECT_EQ(grid_.Column(0).FieldName, "C_FLAG");
    EXPECT_EQ(grid_.Column(1).Width, 140);
    EXPECT_EQ(grid_.RecordCount(), 2);
}

// Parts of texts of every length, many blocks' worth, read back exactly; a record given
// new texts keeps its place.
// Batches handed over one record at a time: each record is copied into the rows' blocks.
TEST(GridRowsTest, SmallBatchesAppendedOneByOneKeepTheirTexts) {
    ui::GridRows rows(2);
    for (int i = 0; i < 2000; ++i) {
        // A new batch for each record, so Append is exercised with many tiny pieces; every third
        // record carries an empty text.
        ui::GridRows batch(2);
        const std::string serial = std::to_string(i);
        batch.Add({serial, i % 3 ? "短信" : ""});
        rows.Append(std::move(batch));
    }
    ASSERT_EQ(rows.Count(), 2000u);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(rows.Text(size_t(i), 0), std::to_string(i));
        ASSERT_EQ(rows.Text(size_t(i), 1), i % 3 ? "短信" : "");
    }
}

TEST(GridRowsTest, TextsComeBackAsAdded) {
    ui::GridRows rows(3);
    const auto texts = [](int i) {
        // The middle field runs through lengths 0 to 49 and every seventh record ends in an empty
        // field, so texts of no length are covered too. Record 5 would be {"5", "xxxxx", "短信"}.
        return std::vector<std::string>{std::to_string(i), std::string(size_t(i % 50), 'x'), i % 7 ? "短信" : ""};
    };
    ui::GridRows more(3);
    for (int i = 0; i < 30000; ++i) {
        // Add gets views into this local record, which is gone after the pass; the texts read back
        // later must therefore be the rows' own copies.
        const std::vector<std::string> record = texts(i);
        (i < 20000 ? rows : more).Add(std::vector<std::string_view>(record.begin(), record.end()));
    }
    // Records 0 to 19999 are in rows and 20000 to 29999 in more, so after the join the index of a
    // record is again its number.
    rows.Append(std::move(more));
    EXPECT_EQ(more.Count(), 0u);
    // A record larger than a block, and one short of its fields.
    const std::string large(600 * 1024, 'y');
    rows.Add({"big", large, "z"});
    rows.Add({"short"});
    // Replaces a record in the midst of others by texts of different lengths; the loop below shows
    // that its neighbours are unharmed.
    rows.Replace(5, {"five", "", "微信"});
    // 20000 and 10000 records plus the two added singly.
    ASSERT_EQ(rows.Count(), 30002u);
    for (int i = 0; i < 30000; ++i) {
        const std::vector<std::string> record = i == 5 ? std::vector<std::string>{"five", "", "微信"} : texts(i);
        for (size_t f = 0; f < 3; ++f) ASSERT_EQ(rows.Text(size_t(i), f), record[f]) << i << " " << f;
    }
    EXPECT_EQ(rows.Text(30000, 1), large);
    EXPECT_EQ(rows.Text(30001, 0), "short");
    // A field that was not supplied reads as empty, and so does a record one past the end.
    EXPECT_EQ(rows.Text(30001, 2), "");
    EXPECT_EQ(rows.Text(30002, 0), "");
}

TEST_F(DataGridTest, RecordsThatArriveInPartsShowAtOnceAndAreCountedWhenTheLastHasCome) {
    grid_.AddColumn(Field("C_NAME"));
    grid_.SetFooterRowCount(1);
    grid_.SetColumnFooter(0, {ui::FooterValueType::Count, "共0条", Qt::AlignLeft});
    grid_.SetRecords(Records(5));
    EXPECT_EQ(grid_.FooterText(0), "共5条");

    // The fields come in another order than in Records, so C_NAME must now be taken from the
    // second text. Starting also drops the five old records at once.
    grid_.BeginRecords({"C_FLAG", "C_NAME"});
    EXPECT_EQ(grid_.RecordCount(), 0);
    for (int part = 0; part < 3; ++part) {
        ui::GridRows rows(2);
        for (int i = 0; i < 2; ++i) rows.Add({"1", "p" + std::to_string(part * 2 + i)});
        grid_.AppendRecords(std::move(rows));
        EXPECT_EQ(grid_.RecordCount(), part * 2 + 2);
        // RecordCount grows with each part, but the footer stays blank until EndRecords, so no
        // partial count is displayed.
        EXPECT_EQ(grid_.FooterText(0), "");
    }
    grid_.EndRecords();
    EXPECT_EQ(grid_.FooterText(0), "共6条");
    // The last of three parts adds p4 and p5, hence p5 in row 5.
    EXPECT_EQ(grid_.View()->model()->index(5, 0).data().toString(), "p5");
}

TEST_F(DataGridTest, ClearingTheColumnsForgetsTheirArrangement) {
    grid_.AddColumn(Field("A"));
    grid_.AddColumn(Field("B"));
    grid_.View()->horizontalHeader()->moveSection(1, 0);
    grid_.ClearColumns();
    EXPECT_EQ(grid_.ColumnCount(), 0);
    // The same names are added again: had the old order survived, B would stand first.
    grid_.AddColumn(Field("A"));
    grid_.AddColumn(Field("B"));
    EXPECT_EQ(grid_.Column(0).FieldName, "A");
}

TEST_F(DataGridTest, Picture) {
    for (const char* name : {"C_NAME", "C_FLAG"}) grid_.AddColumn(Field(name, 120));
    GridColumn box = Field("C_FLAG", 80);
    box.Title = "标志";
    box.Checkbox = true;
    box.CheckedValue = "1";
    box.UncheckedValue = "0";
    box.Alignment = Qt::AlignHCenter;
    grid_.AddColumn(box);
    grid_.SetFooterRowCount(1);
    grid_.SetFooterColor(QColor(255, 255, 0));
    grid_.SetColumnFooter(0, {ui::FooterValueType::Count, "共0条", Qt::AlignHCenter});
    ui::GridRecords records = Records(6);
    // Neither "1" nor "0", so the last row of the picture shows a grey box.
    records.Values[5][1] = "x";
    grid_.SetRecords(records);
    QCoreApplication::processEvents();
    // Only the saving is checked; the picture itself is for the eye.
    EXPECT_TRUE(grid_.grab().save(QString::fromStdString((testsupport::OutputFolder() / "data_grid.png").string())));
}

}  // namespace
