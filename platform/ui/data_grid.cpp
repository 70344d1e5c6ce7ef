#include "data_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace ui {

namespace {

bool SameField(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The pattern's run of 0 and # becomes the value, at least as many digits as it has 0s.
QString FormatNumber(const std::string& pattern, long long value) {
    QString text = QString::fromStdString(pattern);
    if (text.isEmpty()) return QString::number(value);
    qsizetype start = 0;
    while (start < text.size() && text[start] != '0' && text[start] != '#') ++start;
    if (start == text.size()) return text;
    qsizetype end = start;
    int zeros = 0;
    for (; end < text.size() && (text[end] == '0' || text[end] == '#'); ++end)
        if (text[end] == '0') ++zeros;
    return text.left(start) + QString("%1").arg(value, zeros, 10, QChar('0')) + text.mid(end);
}

// Check boxes stand in the middle of their cell; a value that is neither key is greyed.
class CheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

        QStyleOptionViewItem box = option;
        QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
        box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
        box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        switch (state.value<Qt::CheckState>()) {
            case Qt::Checked: box.state |= QStyle::State_On; break;
            case Qt::Unchecked: box.state |= QStyle::State_Off; break;
            case Qt::PartiallyChecked:
                box.state |= QStyle::State_NoChange;
                box.state &= ~QStyle::State_Enabled;
                break;
        }
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }
};

}  // namespace

// Columns and records; each column finds its field in the records by name.
class DataGrid::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.Count());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const GridColumn& column = columns_[size_t(index.column())];
        const std::string_view value = Value(index.row(), fieldIndex_[size_t(index.column())]);
        switch (role) {
            case Qt::DisplayRole:
                return column.Checkbox ? QVariant() : QVariant(QString::fromUtf8(value.data(), qsizetype(value.size())));
            case Qt::CheckStateRole:
                if (!column.Checkbox) return {};
                if (value == column.CheckedValue) return Qt::Checked;
                if (value == column.UncheckedValue) return Qt::Unchecked;
                return Qt::PartiallyChecked;
            case Qt::TextAlignmentRole:
                return int(column.Alignment | Qt::AlignVCenter);
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Vertical || section < 0 || section >= int(columns_.size()))
            return QAbstractTableModel::headerData(section, orientation, role);
        const GridColumn& column = columns_[size_t(section)];
        if (role == Qt::DisplayRole) return QString::fromStdString(column.Title);
        if (role == Qt::TextAlignmentRole) return int(column.TitleAlignment | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void BeginRecords(std::vector<std::string> fields) {
        // Rows go and come without a reset, so the columns keep their widths and order.
        if (rows_.Count() > 0) {
            beginRemoveRows({}, 0, int(rows_.Count()) - 1);
            rows_ = GridRows();
            endRemoveRows();
        }
        fields_ = std::move(fields);
        rows_ = GridRows(fields_.size());
        for (size_t c = 0; c < columns_.size(); ++c) fieldIndex_[c] = FieldIndex(columns_[c].FieldName);
    }

    void AppendRecords(GridRows rows) {
        if (rows.Count() == 0) return;
        const int first = rowCount();
        beginInsertRows({}, first, first + int(rows.Count()) - 1);
        rows_.Append(std::move(rows));
        endInsertRows();
    }

    std::string FieldValue(int record, const std::string& fieldName) const {
        return std::string(Value(record, FieldIndex(fieldName)));
    }

    void SetRecordValues(int record, const std::vector<std::string_view>& values) {
        if (record < 0 || record >= rowCount()) return;
        rows_.Replace(size_t(record), values);
        if (columnCount() > 0) emit dataChanged(index(record, 0), index(record, columnCount() - 1));
    }

    int AddColumn(GridColumn column) {
        int logical = int(columns_.size());
        beginInsertColumns({}, logical, logical);
        fieldIndex_.push_back(FieldIndex(column.FieldName));
        columns_.push_back(std::move(column));
        endInsertColumns();
        return logical;
    }

    void Clear() {
        beginResetModel();
        columns_.clear();
        fieldIndex_.clear();
        endResetModel();
    }

    GridColumn& Column(int logical) { return columns_.at(size_t(logical)); }
    const GridColumn& Column(int logical) const { return columns_.at(size_t(logical)); }

private:
    int FieldIndex(const std::string& name) const {
        for (size_t f = 0; f < fields_.size(); ++f)
            if (SameField(fields_[f], name)) return int(f);
        return -1;
    }

    std::string_view Value(int record, int field) const {
        if (record < 0 || record >= rowCount() || field < 0) return {};
        return rows_.Text(size_t(record), size_t(field));
    }

    std::vector<GridColumn> columns_;
    std::vector<int> fieldIndex_;   // per column, its field in the records or -1
    std::vector<std::string> fields_;
    GridRows rows_;
};

// The footer rows under the table, drawn cell by cell under the columns' sections.
class DataGrid::Footer : public QWidget {
public:
    explicit Footer(DataGrid* grid) : QWidget(grid), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), grid_->FooterColor());
        QPen line(palette().color(QPalette::Mid));
        painter.setPen(line);
        int rowHeight = height() / qMax(1, grid_->FooterRowCount());
        for (int r = 1; r < grid_->FooterRowCount(); ++r)
            painter.drawLine(0, r * rowHeight, width(), r * rowHeight);
        QRect viewport = grid_->View()->viewport()->geometry();
        painter.setClipRect(viewport.left(), 0, viewport.width(), height());
        for (int i = 0; i < grid_->ColumnCount(); ++i) {
            QRect cell = grid_->FooterCellRect(i).translated(-pos());
            if (cell.isEmpty()) continue;
            painter.setPen(line);
            painter.drawLine(cell.right(), 0, cell.right(), height());
            painter.setPen(palette().color(QPalette::WindowText));
            QRect first(cell.left() + 2, 0, cell.width() - 4, rowHeight);
            painter.drawText(first, int(grid_->Column(i).Footer.Alignment | Qt::AlignVCenter),
                             grid_->FooterText(i));
        }
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent)
    : QFrame(parent), model_(new Model(this)), view_(new QTableView(this)),
      footer_(new Footer(this)), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    view_->setFrameStyle(QFrame::NoFrame);
    view_->setModel(model_);
    view_->setItemDelegate(new CheckBoxDelegate(view_));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setSectionsMovable(true);
    // The table's own bar would stand between rows and footer; this one stands below.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* inner = view_->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        scrollBar_->setRange(min, max);
        scrollBar_->setPageStep(inner->pageStep());
        scrollBar_->setSingleStep(inner->singleStep());
        scrollBar_->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, scrollBar_, &QScrollBar::setValue);
    connect(scrollBar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    scrollBar_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);
    layout->addWidget(scrollBar_);

    QHeaderView* header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A hidden column keeps the width it had, as its section then has none.
        if (size > 0 && !view_->isColumnHidden(logical)) model_->Column(logical).Width = size;
        footer_->update();
    });
    auto repaint = [this] { footer_->update(); };
    connect(header, &QHeaderView::sectionMoved, footer_, repaint);
    connect(header, &QHeaderView::geometriesChanged, footer_, repaint);
    connect(inner, &QScrollBar::valueChanged, footer_, repaint);
    connect(model_, &QAbstractItemModel::rowsInserted, footer_, repaint);
    connect(model_, &QAbstractItemModel::rowsRemoved, footer_, repaint);
    connect(model_, &QAbstractItemModel::modelReset, footer_, repaint);
    LayOutFooter();
}

DataGrid::~DataGrid() = default;

namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
    return std::vector<std::string_view>(texts.begin(), texts.end());
}

}  // namespace

void DataGrid::SetRecords(GridRecords records) {
    GridRows rows(records.Fields.size());
    for (const std::vector<std::string>& values : records.Values) rows.Add(Views(values));
    BeginRecords(std::move(records.Fields));
    AppendRecords(std::move(rows));
    EndRecords();
}

void DataGrid::BeginRecords(std::vector<std::string> fields) {
    loading_ = true;
    model_->BeginRecords(std::move(fields));
    footer_->update();
}

void DataGrid::AppendRecords(GridRows rows) { model_->AppendRecords(std::move(rows)); }

void DataGrid::EndRecords() {
    loading_ = false;
    footer_->update();
}

int DataGrid::RecordCount() const { return model_->rowCount(); }

void DataGrid::SetRecordValues(int record, std::vector<std::string> values) {
    model_->SetRecordValues(record, Views(values));
}

std::string DataGrid::FieldValue(int record, const std::string& fieldName) const {
    return model_->FieldValue(record, fieldName);
}

int DataGrid::ColumnCount() const { return model_->columnCount(); }

int DataGrid::Logical(int index) const {
    if (index < 0 || index >= ColumnCount()) throw std::out_of_range("grid column index");
    return view_->horizontalHeader()->logicalIndex(index);
}

GridColumn DataGrid::Column(int index) const { return model_->Column(Logical(index)); }

void DataGrid::AddColumn(GridColumn column) {
    int width = column.Width;
    bool hidden = !column.Visible;
    int logical = model_->AddColumn(std::move(column));
    view_->setColumnWidth(logical, width);
    view_->setColumnHidden(logical, hidden);
    footer_->update();
}

void DataGrid::ClearColumns() { model_->Clear(); }

void DataGrid::SetColumnFooter(int index, GridFooter footer) {
    model_->Column(Logical(index)).Footer = std::move(footer);
    footer_->update();
}

void DataGrid::SetFooterRowCount(int rows) {
    footerRows_ = qMax(0, rows);
    LayOutFooter();
}

void DataGrid::SetFooterColor(QColor color) {
    footerColor_ = color;
    footer_->update();
}

QString DataGrid::FooterText(int index) const {
    const GridFooter& footer = model_->Column(Logical(index)).Footer;
    switch (footer.ValueType) {
        case FooterValueType::Count: return loading_ ? QString() : FormatNumber(footer.DisplayFormat, RecordCount());
        case FooterValueType::None: break;
    }
    return {};
}

QRect DataGrid::FooterCellRect(int index) const {
    int logical = Logical(index);
    if (footerRows_ == 0 || view_->isColumnHidden(logical)) return {};
    QHeaderView* header = view_->horizontalHeader();
    int left = view_->geometry().left() + view_->viewport()->geometry().left() +
               header->sectionViewportPosition(logical);
    return QRect(left, footer_->geometry().top(), header->sectionSize(logical), footer_->height());
}

void DataGrid::LayOutFooter() {
    footer_->setFixedHeight(footerRows_ * view_->verticalHeader()->defaultSectionSize());
    footer_->setVisible(footerRows_ > 0);
}

}  // namespace ui
