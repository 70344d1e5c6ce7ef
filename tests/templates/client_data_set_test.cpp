// The in-memory rows behind the editable grids and their binding to a data grid.
#include <gtest/gtest.h>

#include <QTableView>

#include "db/db_error.h"
#include "templates/model/client_data_set.h"
#include "templates/model/data_source.h"
#include "ui/data_grid.h"

namespace {

// Serials start at 1 but RecNo at 0: row 1 holds serial 2 and "v2".
db::Rows ThreeRows() {
    db::Rows rows({"L_SERIAL", "C_VALUE"});
    for (int i = 1; i <= 3; ++i) rows.Add({db::Value(i), db::Value("v" + std::to_string(i))});
    return rows;
}

// Records each handler run with the row it saw.
struct Steps {
    // The handlers keep the address of this object, so it must stay in place while the rows move.
    // "B0 A2 " reads as a move from row 0 to row 2.
    explicit Steps(TClientDataSet& rows) {
        rows.BeforeScroll = [this, &rows] { log += "B" + std::to_string(rows.RecNo()) + " "; };
        rows.AfterScroll = [this, &rows] { log += "A" + std::to_string(rows.RecNo()) + " "; };
    }
    // Empties the log, so each check sees only the steps since the last one.
    std::string Take() { return std::exchange(log, {}); }
    std::string log;
};

TEST(ClientDataSet, EveryMoveRunsBothHandlersAroundIt) {
    TClientDataSet rows;
    Steps steps(rows);
    EXPECT_FALSE(rows.Active());
    EXPECT_EQ(rows.RecNo(), -1);
    rows.SetData(ThreeRows());
    EXPECT_TRUE(rows.Active());
    // Loading rows runs AfterScroll alone, as there was no row to leave.
    EXPECT_EQ(steps.Take(), "A0 ");

    struct Move {
        std::function<void(TClientDataSet&)> move;
        const char* steps;
        bool eof;
    };
    // The order matters, since each move starts where the one before ended. Next on the last row
    // stays on row 2 but sets Eof, which is why the following MoveTo(2) runs the handlers although
    // the row is the same.
    const Move moves[] = {
        {[](TClientDataSet& r) { r.First(); }, "B0 A0 ", false},  // also when already there
        {[](TClientDataSet& r) { r.MoveTo(2); }, "B0 A2 ", false},
        {[](TClientDataSet& r) { r.MoveTo(2); }, "", false},      // the current row
        {[](TClientDataSet& r) { r.MoveTo(7); }, "", false},      // no such row
        {[](TClientDataSet& r) { r.Next(); }, "B2 A2 ", true},    // past the last row
        {[](TClientDataSet& r) { r.MoveTo(2); }, "B2 A2 ", false},  // back from Eof
        {[](TClientDataSet& r) { r.First(); r.Next(); }, "B2 A0 B0 A1 ", false},
    };
    for (const Move& m : moves) {
        m.move(rows);
        EXPECT_EQ(steps.Take(), m.steps);
        EXPECT_EQ(rows.Eof(), m.eof);
    }

    // Field names match in either case.
    rows.SetFieldValue("c_value", "new");
    EXPECT_EQ(rows.FieldByName("C_VALUE").AsString(), "new");
    EXPECT_EQ(rows.FieldByName("l_serial").AsInteger(), 2);
    EXPECT_THROW(rows.FieldByName("missing"), db::DbError);

    rows.SetData(db::Rows({"L_SERIAL"}));
    EXPECT_EQ(steps.Take(), "");
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_TRUE(rows.Eof());
    rows.First();
    EXPECT_EQ(steps.Take(), "");
    // The column exists, but without a current row there is no field to give.
    EXPECT_THROW(rows.FieldByName("L_SERIAL"), db::DbError);
}

TEST(DataSource, TheGridFollowsTheRowsAndMovesThem) {
    TClientDataSet rows;
    ui::DataGrid grid;
    ui::GridColumn column;
    column.FieldName = "C_VALUE";
    grid.AddColumn(column);
    // Bound before the data arrives, so the grid can only be filled by following SetData.
    TDataSource source(rows, grid);
    rows.SetData(ThreeRows());
    ASSERT_EQ(grid.RecordCount(), 3);
    EXPECT_EQ(grid.View()->currentIndex().row(), 0);

    // From here the grid moves the rows; First below goes the other way.
    grid.View()->selectRow(2);
    EXPECT_EQ(rows.RecNo(), 2);
    rows.SetFieldValue("C_VALUE", "edited");
    EXPECT_EQ(grid.FieldValue(2, "C_VALUE"), "edited");
    EXPECT_EQ(grid.View()->currentIndex().row(), 2);
    rows.First();
    EXPECT_EQ(grid.View()->currentIndex().row(), 0);

    // While controls are disabled the grid shows what it showed; enabling shows all anew.
    rows.DisableControls();
    rows.MoveTo(1);
    rows.SetFieldValue("C_VALUE", "hidden edit");
    EXPECT_EQ(grid.FieldValue(1, "C_VALUE"), "v2");
    EXPECT_EQ(grid.View()->currentIndex().row(), 0);
    rows.EnableControls();
    EXPECT_EQ(grid.FieldValue(1, "C_VALUE"), "hidden edit");
    EXPECT_EQ(grid.View()->currentIndex().row(), 1);
    // Refilling the grid must not move the rows back to the first one.
    EXPECT_EQ(rows.RecNo(), 1);
}

}  // namespace
