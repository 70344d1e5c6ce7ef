#include "data_source.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include "ui/data_grid.h"
#include "ui/message_box.h"

namespace {

std::vector<std::string> Texts(const std::vector<db::Value>& record) {
    std::vector<std::string> texts;
    texts.reserve(record.size());
    for (const db::Value& value : record) texts.push_back(value.AsString());
    return texts;
}

}  // namespace

TDataSource::TDataSource(TClientDataSet& dataSet, ui::DataGrid& grid) : dataSet_(dataSet), grid_(grid) {
    QTableView* view = grid_.View();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { GridRowPicked(current.row()); });
    dataSet_.SetListener([this](TClientDataSet::Change change, int record) { DataSetChanged(change, record); });
    ShowAll();
}

TDataSource::~TDataSource() { dataSet_.SetListener(nullptr); }

void TDataSource::DataSetChanged(TClientDataSet::Change change, int record) {
    switch (change) {
        case TClientDataSet::Change::Data: ShowAll(); break;
        case TClientDataSet::Change::Record: grid_.SetRecordValues(record, Texts(dataSet_.Record(record))); break;
        case TClientDataSet::Change::Scroll: SelectCurrent(); break;
    }
}

void TDataSource::ShowAll() {
    ui::GridRecords records;
    records.Fields = dataSet_.Fields();
    for (int i = 0; i < dataSet_.RecordCount(); ++i) records.Values.push_back(Texts(dataSet_.Record(i)));
    syncing_ = true;
    grid_.SetRecords(std::move(records));
    syncing_ = false;
    SelectCurrent();
}

void TDataSource::SelectCurrent() {
    const int row = dataSet_.RecNo();
    QTableView* view = grid_.View();
    if (row < 0 || view->currentIndex().row() == row) return;
    syncing_ = true;
    view->selectRow(row);
    syncing_ = false;
}

// A failing row handler reaches the operator's move, where the application's default
// handling shows its message.
void TDataSource::GridRowPicked(int row) {
    if (syncing_) return;
    try {
        dataSet_.MoveTo(row);
    } catch (const std::exception& e) {
        ui::ShowMessage(e.what(), QApplication::applicationDisplayName().toStdString(), ui::Buttons::Ok,
                        ui::Icon::Error);
    }
}
