// The column settings dialog "表格设置": the columns of one grid layout in display order,
// each ticked when visible. The operator ticks, moves rows up and down and confirms, which
// writes every listed column's tick and position into the layout file; cancelling writes
// nothing.
#pragma once

#include <cstdint>
#include <string>

#include "ui/base_window.h"
#include "velto/host_context.h"
#include "windows/column_collection.h"

class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace windows {

class TfrmShowSet : public ui::BaseWindow {
    Q_OBJECT
public:
    // Reads the layout of gridId from the layout file; when that fails it says so in a box
    // and opens with an empty list. host is not owned and may be null.
    TfrmShowSet(QWidget* owner, const std::string& fileName, const std::string& gridId,
                THostContext* host);

    // Confirm: writes ticks and positions, then closes with Accepted, even after a failure.
    void btnSaveSetClick();
    // Cancel: closes with Rejected and writes nothing.
    void SeSkinButton2Click();
    // The selected row changes places with its neighbour, tick and all.
    void btnUpClick();
    void btnDownClick();

    // The controls, under the names the window's code and its tests use.
    QLabel* const SeSkinLabel1;
    QPushButton* const btnSaveSet;
    QPushButton* const SeSkinButton2;
    QListWidget* const lbCol;
    QPushButton* const btnUp;
    QPushButton* const btnDown;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadRows();
    // Exchanges the selected row with the one step rows away (-1 up, +1 down).
    void MoveSelected(int step, const char* errorText);
    TcolumnItem& RowColumn(int row) const;

    std::string fileName_;
    std::string gridId_;
    THostContext* host_;
    // The columns read when the dialog was built; each row points to one of them.
    TcolumnCollection columns_;
};

// Shows the dialog modally over the application window; 1 when it was confirmed, else 0.
int32_t ShowColumnSettings(const std::string& fileName, const std::string& gridKey,
                           THostContext* host);

}  // namespace windows
