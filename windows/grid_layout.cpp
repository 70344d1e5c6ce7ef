#include "windows/grid_layout.h"

#include <QColor>

#include "windows/grid_cfg.h"

namespace windows {

namespace {

constexpr char kCountFormat[] = "共0条";

// Every operation that reads a layout starts the grid afresh.
void ResetGrid(ui::DataGrid& grid) {
    grid.ClearColumns();
    grid.SetFooterRowCount(1);
    grid.SetFooterColor(QColor(255, 255, 0));
}

}  // namespace

void AddLayoutColumn(ui::DataGrid& grid, const std::string& fieldName, const std::string& caption,
                     int32_t width, bool checkBox, bool readOnly, const std::string& checkedValue,
                     const std::string& uncheckedValue, bool visible) {
    ui::GridColumn column = ui::TextColumn(fieldName, caption, width, Qt::AlignHCenter, Qt::AlignHCenter);
    column.Checkbox = checkBox;
    if (checkBox) {
        column.CheckedValue = checkedValue;
        column.UncheckedValue = uncheckedValue;
    }
    column.ReadOnly = checkBox ? readOnly : true;
    column.Visible = visible;
    grid.AddColumn(std::move(column));
}

void TGrid::ApplyLayout(const std::string& fileName, ui::DataGrid& grid, const std::string& gridKey) {
    TGridCfg cfg(fileName);
    TcolumnCollection columns = cfg.GetColumns(gridKey);
    ResetGrid(grid);
    const TcolumnItem* footerColumn = nullptr;
    ForEachByPosition(columns, [&](int, const TcolumnItem& item) {
        AddLayoutColumn(grid, item.Id, item.Name, item.Width, item.Checkbox == 1, true, "1", "0",
                        item.Checked == 1);
        if (!footerColumn && item.Checked == 1) footerColumn = &item;
        return true;
    });
    if (!footerColumn) return;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        if (!SameId(grid.Column(i).FieldName, footerColumn->Id)) continue;
        grid.SetColumnFooter(i, {ui::FooterValueType::Count, kCountFormat, Qt::AlignHCenter});
        break;
    }
}

void TGrid::SaveWidths(const std::string& fileName, ui::DataGrid& grid, const std::string& gridKey) {
    TGridCfg cfg(fileName);
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        ui::GridColumn column = grid.Column(i);
        cfg.SetColumnWidth(gridKey, column.FieldName, column.Width);
    }
    cfg.Save();
}

void TGrid::EnsureColumn(const std::string& fileName, ui::DataGrid& grid, const std::string& gridKey,
                         const std::string& columnId, const std::string& caption, int32_t width) {
    TGridCfg cfg(fileName);
    TcolumnCollection columns = cfg.GetColumns(gridKey);
    ResetGrid(grid);
    bool found = false;
    int highest = 0;
    ForEachByPosition(columns, [&](int, const TcolumnItem& item) {
        if (item.Id == columnId) found = true;
        highest = item.OrderNum;
        return true;
    });
    if (!found) cfg.AddColumn(gridKey, columnId, caption, 1, width, 0, highest + 1);
}

void TGrid::RenameColumn(const std::string& fileName, ui::DataGrid& grid, const std::string& gridKey,
                         const std::string& columnId, const std::string& caption) {
    TGridCfg cfg(fileName);
    TcolumnCollection columns = cfg.GetColumns(gridKey);
    ResetGrid(grid);
    ForEachByPosition(columns, [&](int j, const TcolumnItem& item) {
        if (item.Id != columnId || item.Name == caption) return true;
        cfg.SetColumnCaption(gridKey, j, columnId, caption);
        return false;
    });
}

}  // namespace windows
