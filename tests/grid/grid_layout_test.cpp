#include <QHeaderView>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

#include "grid/layout_fixture.h"
#include "support/temp_dir.h"
#include "windows/grid_cfg.h"
#include "windows/grid_layout.h"

using namespace gridtest;
using testsupport::ReadFile;
using ui::DataGrid;
using windows::GridCfgError;
using windows::TcolumnCollection;
using windows::TGrid;
using windows::TGridCfg;

namespace {

class GridLayoutTest : public ::testing::Test {
protected:
    GridLayoutTest() {
        grid_.resize(600, 300);
        grid_.show();
    }

    std::string Write(const std::string& content) {
        path_ = WriteLayout(dir_.path(), content).string();
        return path_;
    }
    std::string Bytes() const { return ReadFile(path_); }
    TcolumnCollection Columns(const std::string& key) const { return TGridCfg(path_).GetColumns(key); }

    std::vector<std::string> Fields() const {
        std::vector<std::string> fields;
        for (int i = 0; i < grid_.ColumnCount(); ++i) fields.push_back(grid_.Column(i).FieldName);
        return fields;
    }
    // Index of the one column whose footer shows something; -1 when none does.
    int FooterColumn() const {
        int found = -1;
        for (int i = 0; i < grid_.ColumnCount(); ++i) {
            if (grid_.FooterText(i).isEmpty()) continue;
            EXPECT_EQ(found, -1) << "a second footer under column " << i;
            found = i;
        }
        return found;
    }

    testsupport::TempDir dir_;
    std::string path_;
    DataGrid grid_;
};

TEST_F(GridLayoutTest, ColumnsStandByPositionAndThoseOutsideTheRangeAreLeftOut) {
    Write(Layout(Grid("DsData", Column("C_FIVE", "五", 1, 50, 0, 5) +
                                    Column("C_TWO_A", "二甲", 1, 60, 0, 2) +
                                    Column("C_ONE", "一", 1, 70, 0, 1) +
                                    Column("C_TWO_B", "二乙", 0, 80, 1, 2))));
    TGrid::ApplyLayout(path_, grid_, "DsData");
    ASSERT_EQ(Fields(), (std::vector<std::string>{"C_ONE", "C_TWO_A", "C_TWO_B"}));

    ui::GridColumn one = grid_.Column(0);
    EXPECT_EQ(one.Title, "一");
    EXPECT_EQ(one.Width, 70);
    EXPECT_EQ(one.TitleAlignment, Qt::AlignHCenter);
    EXPECT_EQ(one.Alignment, Qt::AlignHCenter);
    EXPECT_TRUE(one.ReadOnly);
    EXPECT_FALSE(one.Checkbox);
    EXPECT_TRUE(one.Visible);
    EXPECT_FALSE(grid_.View()->isColumnHidden(0));

    ui::GridColumn box = grid_.Column(2);
    EXPECT_TRUE(box.Checkbox);
    EXPECT_EQ(box.CheckedValue, "1");
    EXPECT_EQ(box.UncheckedValue, "0");
    EXPECT_TRUE(box.ReadOnly);
    EXPECT_FALSE(box.Visible);
    EXPECT_TRUE(grid_.View()->isColumnHidden(2));
    EXPECT_EQ(box.Width, 80);

    EXPECT_EQ(grid_.FooterRowCount(), 1);
    EXPECT_EQ(grid_.FooterColor(), QColor(255, 255, 0));
}

TEST_F(GridLayoutTest, TheCountFooterStandsUnderTheFirstVisibleColumn) {
    struct Case {
        const char* name;
        std::vector<int> checked;   // of the columns A, B, C at positions 1, 2, 3
        int footer;                 // grid column with the count, -1 none
    };
    const Case cases[] = {
        {"first visible", {1, 1, 1}, 0},
        {"first hidden", {0, 1, 1}, 1},
        {"only the last visible", {0, 2, 1}, 2},
        {"none visible", {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Document order differs from display order, so the footer follows positions.
        Write(Layout(Grid("G", Column("C", "c", c.checked[2], 40, 0, 3) +
                                   Column("A", "a", c.checked[0], 40, 0, 1) +
                                   Column("B", "b", c.checked[1], 40, 0, 2))));
        TGrid::ApplyLayout(path_, grid_, "G");
        grid_.SetRecords({{"A", "B", "C"}, std::vector<std::vector<std::string>>(25, {"1", "2", "3"})});
        ASSERT_EQ(Fields(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(FooterColumn(), c.footer);
        if (c.footer >= 0) {
            EXPECT_EQ(grid_.FooterText(c.footer), "共25条");
            EXPECT_EQ(grid_.Column(c.footer).Footer.Alignment, Qt::AlignHCenter);
        }
        EXPECT_EQ(grid_.FooterRowCount(), 1);
    }
}

TEST_F(GridLayoutTest, ApplyingAgainReplacesTheColumnsAndTheirVisibility) {
    Write(Layout(Grid("G", Column("A", "a", 0, 40, 0, 1) + Column("B", "b", 1, 40, 0, 2))));
    TGrid::ApplyLayout(path_, grid_, "G");
    grid_.View()->horizontalHeader()->moveSection(1, 0);
    Write(Layout(Grid("G", Column("A", "a", 1, 40, 0, 1) + Column("B", "b", 0, 40, 0, 2))));
    TGrid::ApplyLayout(path_, grid_, "G");
    ASSERT_EQ(Fields(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(grid_.View()->isColumnHidden(0));
    EXPECT_TRUE(grid_.View()->isColumnHidden(1));
    EXPECT_EQ(FooterColumn(), 0);
}

TEST_F(GridLayoutTest, AGridKeyTheFileLacksLeavesAnEmptyGridWithItsYellowFooterRow) {
    Write(Layout(Grid("DsData", Column("A", "a", 1, 40, 0, 1))));
    TGrid::ApplyLayout(path_, grid_, "DsData");
    grid_.SetFooterRowCount(0);
    TGrid::ApplyLayout(path_, grid_, "DsSendSms");
    EXPECT_EQ(grid_.ColumnCount(), 0);
    EXPECT_EQ(grid_.FooterRowCount(), 1);
    EXPECT_EQ(grid_.FooterColor(), QColor(255, 255, 0));
}

// A layout that cannot be read leaves the grid as it was, whichever operation met it.
TEST_F(GridLayoutTest, AnUnreadableLayoutRaisesBeforeTheGridIsTouched) {
    const std::string good = Layout(Grid("G", Column("A", "a", 1, 40, 0, 1) + Column("B", "b", 1, 40, 0, 2)));
    const std::string badWidth = Layout(Grid("G", Column("A", "a", "1", "", "0", "1")));
    using Operation = std::function<void(const std::string&)>;
    const std::pair<const char*, Operation> operations[] = {
        {"ApplyLayout", [&](const std::string& file) { TGrid::ApplyLayout(file, grid_, "G"); }},
        {"EnsureColumn", [&](const std::string& file) { TGrid::EnsureColumn(file, grid_, "G", "C", "c", 9); }},
        {"RenameColumn", [&](const std::string& file) { TGrid::RenameColumn(file, grid_, "G", "A", "x"); }},
        {"SaveWidths", [&](const std::string& file) { TGrid::SaveWidths(file, grid_, "G"); }},
    };
    for (const auto& [name, operation] : operations) {
        for (const std::string& content : {std::string(), badWidth, std::string("<DBGRIDS>")}) {
            SCOPED_TRACE(std::string(name) + " over '" + content + "'");
            Write(good);
            TGrid::ApplyLayout(path_, grid_, "G");
            std::filesystem::remove(path_);
            if (!content.empty()) Write(content);
            bool readsColumns = std::string(name) != "SaveWidths";
            if (content == badWidth && !readsColumns) continue;   // widths are written, not read
            EXPECT_THROW(operation(path_), GridCfgError);
            EXPECT_EQ(Fields(), (std::vector<std::string>{"A", "B"}));
        }
    }
}

TEST_F(GridLayoutTest, EnsureColumnAddsAMissingColumnAfterTheHighestPosition) {
    struct Case {
        const char* name;
        std::string grids;
        bool added;
        int position;
    };
    std::string five;
    for (int p = 1; p <= 5; ++p) five += Column("C" + std::to_string(p), "c", 1, 40, 0, p);
    const Case cases[] = {
        {"positions 1 to 5", Grid("DsData", five), true, 6},
        {"a gap", Grid("DsData", Column("A", "a", 1, 40, 0, 1) + Column("B", "b", 1, 40, 0, 4) +
                                     Column("C", "c", 0, 40, 0, 2)), true, 3},
        {"no column within 1 to n", Grid("DsData", Column("A", "a", 1, 40, 0, 7)), true, 1},
        {"a grid without columns", Grid("DsData", ""), true, 1},
        {"held in another letter case", Grid("DsData", Column("c_identityname", "x", 0, 40, 0, 1)), false, 0},
        // Only positions 1 to n count as held; the file's own check still finds the id.
        {"held outside the positions", Grid("DsData", Column("C_IDENTITYNAME", "x", 0, 40, 0, 3)), false, 0},
        {"an absent grid key", Grid("DsSendSms", Column("A", "a", 1, 40, 0, 1)), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Layout(c.grids);
        Write(before);
        grid_.AddColumn({});
        TGrid::EnsureColumn(path_, grid_, "DsData", "C_IDENTITYNAME", "证件类型", 100);
        EXPECT_EQ(grid_.ColumnCount(), 0);   // reset; the caller applies the layout
        if (!c.added) {
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        TcolumnCollection columns = Columns("DsData");
        ASSERT_GT(columns.Count(), 0);
        const windows::TcolumnItem& added = columns.GetColumnItem(columns.Count() - 1);
        EXPECT_EQ(added.Id, "C_IDENTITYNAME");
        EXPECT_EQ(added.Name, "证件类型");
        EXPECT_EQ(added.Checked, 1);
        EXPECT_EQ(added.Width, 100);
        EXPECT_EQ(added.Checkbox, 0);
        EXPECT_EQ(added.OrderNum, c.position);
    }
}

TEST_F(GridLayoutTest, EnsureColumnOnceIsEnough) {
    Write(Layout(Grid("DsSendSms", Column("C_MOBILE", "接收号码", 1, 100, 0, 1))));
    TGrid::EnsureColumn(path_, grid_, "DsSendSms", "C_MEDIATYPE", "消息类型", 80);
    const std::string once = Bytes();
    TGrid::EnsureColumn(path_, grid_, "DsSendSms", "C_MEDIATYPE", "消息类型", 80);
    EXPECT_EQ(Bytes(), once);
    TGrid::ApplyLayout(path_, grid_, "DsSendSms");
    EXPECT_EQ(Fields(), (std::vector<std::string>{"C_MOBILE", "C_MEDIATYPE"}));
}

TEST_F(GridLayoutTest, RenameColumnCorrectsTheCaptionOfTheColumnInDisplayOrder) {
    struct Case {
        const char* name;
        std::string columns;
        std::vector<std::string> once;    // captions in document order after one call; empty: file unchanged
        std::vector<std::string> twice;   // after a second identical call
    };
    const Case cases[] = {
        {"a wrong caption", Column("C_MOBILE", "手机", 1, 40, 0, 2) + Column("L_SERIALNO", "序号", 1, 40, 0, 1),
         {"接收号码", "序号"}, {"接收号码", "序号"}},
        // Two columns with the id: one call renames the one shown first, even when it stands later.
        {"the id twice", Column("C_MOBILE", "甲", 1, 40, 0, 2) + Column("C_MOBILE", "乙", 1, 40, 0, 1),
         {"甲", "接收号码"}, {"接收号码", "接收号码"}},
        {"the caption already right", Column("C_MOBILE", "接收号码", 1, 40, 0, 1), {}, {}},
        {"the id in another letter case", Column("c_mobile", "手机", 1, 40, 0, 1), {}, {}},
        {"outside the positions", Column("C_MOBILE", "手机", 1, 40, 0, 2), {}, {}},
    };
    auto captions = [&] {
        TcolumnCollection columns = Columns("DsSendSms");
        std::vector<std::string> names;
        for (int i = 0; i < columns.Count(); ++i) names.push_back(columns.GetColumnItem(i).Name);
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Layout(Grid("DsSendSms", c.columns));
        Write(before);
        grid_.AddColumn({});
        TGrid::RenameColumn(path_, grid_, "DsSendSms", "C_MOBILE", "接收号码");
        EXPECT_EQ(grid_.ColumnCount(), 0);   // reset; the caller applies the layout
        if (c.once.empty()) {
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        EXPECT_EQ(captions(), c.once);
        const std::string renamed = Bytes();
        TGrid::RenameColumn(path_, grid_, "DsSendSms", "C_MOBILE", "接收号码");
        EXPECT_EQ(captions(), c.twice);
        if (c.twice == c.once) {
            EXPECT_EQ(Bytes(), renamed) << "a call with nothing to do saved";
        }
    }
}

TEST_F(GridLayoutTest, SaveWidthsStoresTheCurrentWidthOfEveryColumnHiddenOnesToo) {
    auto layout = [](int a, int b, int c, int d) {
        return Layout(Grid("G", Column("A", "a", 1, a, 0, 1) + Column("B", "b", 0, b, 0, 2) +
                                    Column("C", "c", 1, c, 0, 3) + Column("D", "d", 1, d, 0, 9)));
    };
    Write(layout(40, 50, 60, 70));
    TGrid::ApplyLayout(path_, grid_, "G");
    grid_.View()->setColumnWidth(0, 111);              // as the operator drags it
    grid_.View()->horizontalHeader()->moveSection(2, 0);
    windows::AddLayoutColumn(grid_, "NOT_IN_LAYOUT", "x", 33, false, true, "", "", true);
    Write(layout(1, 1, 1, 1));                         // meanwhile changed by another window
    TGrid::SaveWidths(path_, grid_, "G");
    TcolumnCollection columns = Columns("G");
    std::vector<int> widths;
    for (int i = 0; i < columns.Count(); ++i) widths.push_back(columns.GetColumnItem(i).Width);
    EXPECT_EQ(widths, (std::vector<int>{111, 50, 60, 1}));
}

TEST_F(GridLayoutTest, SaveWidthsOfAGridKeyTheFileLacksKeepsItsContent) {
    Write(Layout(Grid("G", Column("A", "a", 1, 40, 0, 1))));
    TGrid::ApplyLayout(path_, grid_, "G");
    grid_.View()->setColumnWidth(0, 99);
    TGrid::SaveWidths(path_, grid_, "Other");
    EXPECT_EQ(Columns("G").GetColumnItem(0).Width, 40);
}

TEST_F(GridLayoutTest, AddLayoutColumnLetsOnlyCheckBoxColumnsBeEditable) {
    struct Case {
        bool checkBox, readOnly, expectedReadOnly;
    };
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "check box " << c.checkBox << ", read-only " << c.readOnly);
        grid_.ClearColumns();
        windows::AddLayoutColumn(grid_, "F", "标题", 45, c.checkBox, c.readOnly, "Y", "N", true);
        ui::GridColumn column = grid_.Column(0);
        EXPECT_EQ(column.ReadOnly, c.expectedReadOnly);
        EXPECT_EQ(column.Checkbox, c.checkBox);
        EXPECT_EQ(column.CheckedValue, c.checkBox ? "Y" : "");
        EXPECT_EQ(column.Title, "标题");
        EXPECT_EQ(column.Width, 45);
    }
}

}  // namespace
