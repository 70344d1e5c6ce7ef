// Binds a client dataset to a data grid: the grid shows the dataset's rows and current row,
// and a row the operator picks in the grid becomes the dataset's current row.
#pragma once

#include <QObject>

#include "client_data_set.h"

namespace ui {
class DataGrid;
}

class TDataSource : public QObject {
    Q_OBJECT
public:
    TDataSource(TClientDataSet& dataSet, ui::DataGrid& grid);
    ~TDataSource() override;

private:
    void DataSetChanged(TClientDataSet::Change change, int record);
    void ShowAll();
    void SelectCurrent();
    void GridRowPicked(int row);

    TClientDataSet& dataSet_;
    ui::DataGrid& grid_;
    bool syncing_ = false;
};
