// The data grid of the windows: a read-only table over the records of a dataset, with
// columns added at run time (field, title, width, visibility, check boxes) and footer rows
// whose cells stay under their columns when columns are resized, moved or scrolled.
#pragma once

#include <QColor>
#include <QFrame>
#include <string>
#include <utility>
#include <vector>

#include "grid_rows.h"
#include "ui_api.h"

class QScrollBar;
class QTableView;

namespace ui {

enum class FooterValueType { None, Count };

struct GridFooter {
    FooterValueType ValueType = FooterValueType::None;
    // A number pattern: its run of 0 and # stands for the value, padded to the number of
    // 0s ("共0条" shows 共25条 for 25 records).
    std::string DisplayFormat;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

struct GridColumn {
    std::string FieldName;   // the record field it shows, letter case ignored
    std::string Title;
    int Width = 64;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // A check box: ticked for CheckedValue, empty for UncheckedValue, greyed otherwise.
    bool Checkbox = false;
    std::string CheckedValue;
    std::string UncheckedValue;
    bool ReadOnly = true;    // the grid never edits; kept as the column was given
    bool Visible = true;
    GridFooter Footer;       // shown in the first footer row
};

// A column of text: read-only, no check box.
inline GridColumn TextColumn(std::string fieldName, std::string title, int width, Qt::Alignment alignment,
                             Qt::Alignment titleAlignment) {
    GridColumn column;
    column.FieldName = std::move(fieldName);
    column.Title = std::move(title);
    column.Width = width;
    column.TitleAlignment = titleAlignment;
    column.Alignment = alignment;
    return column;
}

// What a dataset gives the grid: field names and, per record, one text per field.
struct GridRecords {
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Values;
};

class UI_API DataGrid : public QFrame {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The table itself, for selection, signals and looks.
    QTableView* View() const { return view_; }

    // New records keep the columns as they stand (widths, order, hidden ones).
    void SetRecords(GridRecords records);
    // Records that arrive in parts: Begin frees the records shown and takes the fields of
    // the new ones, each Append shows more at once, and End says the last has come; until
    // then a count footer stays empty.
    void BeginRecords(std::vector<std::string> fields);
    void AppendRecords(GridRows rows);
    void EndRecords();
    int RecordCount() const;
    // Replaces the texts of one record (in the order of its Fields); the rows stay as they
    // are, selection and current cell included.
    void SetRecordValues(int record, std::vector<std::string> values);
    // The text of a record's field (letter case ignored); "" when the field is absent.
    std::string FieldValue(int record, const std::string& fieldName) const;

    // Columns in grid order, as the operator may have rearranged them. A column's width is
    // its current one, also while it is hidden.
    int ColumnCount() const;
    GridColumn Column(int index) const;
    void AddColumn(GridColumn column);
    void ClearColumns();
    void SetColumnFooter(int index, GridFooter footer);

    void SetFooterRowCount(int rows);
    int FooterRowCount() const { return footerRows_; }
    void SetFooterColor(QColor color);
    QColor FooterColor() const { return footerColor_; }
    // What the first footer row shows under a column, and where (in this widget's
    // coordinates; empty while the column is hidden).
    QString FooterText(int index) const;
    QRect FooterCellRect(int index) const;

private:
    class Model;
    class Footer;

    int Logical(int index) const;
    void LayOutFooter();

    Model* model_;
    QTableView* view_;
    Footer* footer_;
    QScrollBar* scrollBar_;
    int footerRows_ = 0;
    bool loading_ = false;   // records arrive and the last has not come yet
    QColor footerColor_ = Qt::lightGray;
};

}  // namespace ui
