// Grid layouts on data grids: the columns of a grid built from its layout in the layout
// file, and the grid's widths, missing columns and captions written back. Each operation
// opens the file afresh and raises GridCfgError before it touches the grid when the file
// or the grid's layout cannot be read.
#pragma once

#include <cstdint>
#include <string>

#include "ui/data_grid.h"

namespace windows {

// Appends one column, title and cells centred. Only a check-box column may be editable;
// visible false hides it.
void AddLayoutColumn(ui::DataGrid& grid, const std::string& fieldName, const std::string& caption,
                     int32_t width, bool checkBox, bool readOnly, const std::string& checkedValue,
                     const std::string& uncheckedValue, bool visible);

class TGrid {
public:
    TGrid() = delete;

    // Columns by position 1..n (columns sharing a position all, in document order; others
    // none); the first visible one carries the record count in the footer.
    static void ApplyLayout(const std::string& fileName, ui::DataGrid& grid,
                            const std::string& gridKey);
    // The current width of every grid column, hidden ones too; saves the file always.
    static void SaveWidths(const std::string& fileName, ui::DataGrid& grid,
                           const std::string& gridKey);
    // Adds the column after the highest position in use when the layout lacks it.
    static void EnsureColumn(const std::string& fileName, ui::DataGrid& grid,
                             const std::string& gridKey, const std::string& columnId,
                             const std::string& caption, int32_t width);
    // Gives the column this caption when it has another one.
    static void RenameColumn(const std::string& fileName, ui::DataGrid& grid,
                             const std::string& gridKey, const std::string& columnId,
                             const std::string& caption);
};

}  // namespace windows
