#include "windows/column_settings_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <exception>
#include <utility>

#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "ui/message_box.h"
#include "ui/named_button.h"
#include "windows/grid_cfg.h"

namespace windows {

namespace {

constexpr char kCaption[] = "系统提示";
constexpr int kRowHeight = 16;

// Rows of the check list stand 16 pixels apart.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

void ShowError(const std::string& text) {
    ui::ShowMessage(text, kCaption, ui::Buttons::Ok, ui::Icon::Error);
}

}  // namespace

TfrmShowSet::TfrmShowSet(QWidget* owner, const std::string& fileName, const std::string& gridId,
                         THostContext* host)
    : ui::BaseWindow(velto::HostSkinList(host), owner),
      SeSkinLabel1(new QLabel(QStringLiteral("请勾选需要显示的数据列"), this)),
      btnSaveSet(ui::Button(this, "btnSaveSet", "确定", {93, 298, 60, 25})),
      SeSkinButton2(ui::Button(this, "SeSkinButton2", "取消", {157, 298, 60, 25})),
      lbCol(new QListWidget(this)),
      btnUp(ui::Button(this, "btnUp", "上移", {144, 270, 35, 22})),
      btnDown(ui::Button(this, "btnDown", "下移", {182, 270, 35, 22})),
      fileName_(fileName),
      gridId_(gridId),
      host_(host) {
    setObjectName("TfrmShowSet");
    setWindowTitle(QStringLiteral("表格设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetFontPixelSize(12);
    SetClientSize(230, 333, false);

    SeSkinLabel1->setObjectName("SeSkinLabel1");
    SeSkinLabel1->setGeometry(10, 10, 132, 12);
    lbCol->setObjectName("lbCol");
    lbCol->setGeometry(10, 32, 207, 228);
    lbCol->setSelectionMode(QAbstractItemView::SingleSelection);
    lbCol->setItemDelegate(new RowHeightDelegate(lbCol));

    connect(btnSaveSet, &QPushButton::clicked, this, &TfrmShowSet::btnSaveSetClick);
    connect(SeSkinButton2, &QPushButton::clicked, this, &TfrmShowSet::SeSkinButton2Click);
    connect(btnUp, &QPushButton::clicked, this, &TfrmShowSet::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrmShowSet::btnDownClick);

    LoadRows();
}

void TfrmShowSet::LoadRows() {
    try {
        TGridCfg cfg(fileName_);
        columns_ = cfg.GetColumns(gridId_);
    } catch (const std::exception& e) {
        ShowError(std::string("读取列信息出错：") + e.what());
        return;
    }
    // One row per position 1..n: the first column there; the others keep their values.
    int lastPosition = 0;
    ForEachByPosition(columns_, [&](int index, const TcolumnItem& column) {
        if (column.OrderNum == lastPosition) return true;
        lastPosition = column.OrderNum;
        auto* row = new QListWidgetItem(QString::fromStdString(column.Name), lbCol);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(column.Checked == 1 ? Qt::Checked : Qt::Unchecked);
        row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&columns_.GetColumnItem(index))));
        return true;
    });
}

TcolumnItem& TfrmShowSet::RowColumn(int row) const {
    return *static_cast<TcolumnItem*>(lbCol->item(row)->data(Qt::UserRole).value<void*>());
}

void TfrmShowSet::showEvent(QShowEvent* event) {
    ApplySkin();
    ui::BaseWindow::showEvent(event);
}

void TfrmShowSet::btnSaveSetClick() {
    try {
        TGridCfg cfg(fileName_);
        for (int row = 0; row < lbCol->count(); ++row) {
            const TcolumnItem& column = RowColumn(row);
            cfg.SetColumnChecked(gridId_, column.Id, lbCol->item(row)->checkState() == Qt::Checked);
            cfg.SetColumnOrderNum(gridId_, column.Id, column.OrderNum);
        }
        cfg.Save();
    } catch (const std::exception& e) {
        ShowError(std::string("保存列配置出错:") + e.what());
    }
    accept();
}

void TfrmShowSet::SeSkinButton2Click() { reject(); }

void TfrmShowSet::btnUpClick() { MoveSelected(-1, "上移列序号出错:"); }

void TfrmShowSet::btnDownClick() { MoveSelected(+1, "下移列序号出错:"); }

void TfrmShowSet::MoveSelected(int step, const char* errorText) {
    try {
        int row = 0;
        while (row < lbCol->count() && !lbCol->item(row)->isSelected()) ++row;
        const int other = row + step;
        if (row == lbCol->count() || other < 0 || other >= lbCol->count()) return;

        // The moved column stands one position nearer its goal, its neighbour one further.
        TcolumnItem& selected = RowColumn(row);
        TcolumnItem& neighbour = RowColumn(other);
        selected.OrderNum += step;
        neighbour.OrderNum -= step;
        // Each row keeps its item, which now describes the other column.
        std::swap(selected, neighbour);

        QListWidgetItem* from = lbCol->item(row);
        QListWidgetItem* to = lbCol->item(other);
        const Qt::CheckState tick = from->checkState();
        from->setCheckState(to->checkState());
        to->setCheckState(tick);
        from->setText(QString::fromStdString(selected.Name));
        to->setText(QString::fromStdString(neighbour.Name));
        from->setSelected(false);
        lbCol->setCurrentItem(to);
    } catch (const std::exception& e) {
        const std::string text = errorText + std::string(e.what());
        servicelog::LogToFile(host_ ? host_->ServiceLog : nullptr, text);
        ShowError(text);
    }
}

int32_t ShowColumnSettings(const std::string& fileName, const std::string& gridKey,
                           THostContext* host) {
    TfrmShowSet dialog(nullptr, fileName, gridKey, host);
    return dialog.ShowModal() == QDialog::Accepted ? 1 : 0;
}

}  // namespace windows
