// The generation query window "直销运行日志查询": the direct-sales source records of a
// range of creation dates, optionally by generation status, in the upper grid and the
// messages generated from them in the lower grid; a double click on a source record lists
// that record's messages alone. Each query runs in a TSearchThread; a 200 ms timer moves the
// rows that have arrived into the grids, which hold them (as texts, once) and show them at
// once. A new search, and closing the window, end the queries still running. Both grids
// follow the layout file DsGridConfig.xml.
#pragma once

#include <QDate>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "ui/base_window.h"
#include "velto/host_context.h"
#include "windows/ds_log_search_thread.h"

class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QSplitter;
class QTabWidget;
class QWidget;
class TSplitter_CV;

namespace ui { class DataGrid; }

namespace windows {

class TcxDateEdit;

class TfrmDsLogSearch : public ui::BaseWindow {
    Q_OBJECT
public:
    // host is not owned; today is the date the date edits start from.
    TfrmDsLogSearch(QWidget* owner, THostContext* host, QDate today = QDate::currentDate());
    ~TfrmDsLogSearch() override;

    void btnSearchClick();
    void gridDsDataDblClick();
    void tmSearchTimer();
    void btnColClick();
    void btnDsSendSmsClick();
    // Closes the window; nothing of the window is bound to it.
    void btnCloseClick();
    // Stops the timer, ends the search threads and saves the column widths.
    void FormClose();

    void LoadDsDataLayout();
    void LoadDsSendSmsLayout();
    // A search thread exists, running or waiting to be collected.
    bool IsSearching() const { return DataThread || SendThread; }

    THostContext* const Host;
    std::unique_ptr<TSearchThread> DataThread;
    std::unique_ptr<TSearchThread> SendThread;

    // The controls, under the names the window's code and its tests use.
    QWidget* const plLeft;
    TcxDateEdit* const cbbBeginDate;
    TcxDateEdit* const cbbEndDate;
    QComboBox* const cbCanCreateSms;
    QPushButton* const btnSearch;
    TSplitter_CV* const Splitter_CV1;
    QWidget* const plClient;
    QTabWidget* const pcDsLog;
    QWidget* const tsDsData;
    ui::DataGrid* const gridDsData;
    QPushButton* const btnCol;
    QSplitter* const SeSkinSplitter1;
    ui::DataGrid* const gridDsSendSms;
    QLabel* const lbMessage;
    QPushButton* const btnDsSendSms;
    QTimer tmSearch;

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing (the close icon, Escape, the export's end) passes here.
    void done(int result) override;

private:
    void BuildControls();
    // Moves the rows that a thread has handed over into its grid; frees the thread when it
    // has ended, reporting its failure.
    void Collect(std::unique_ptr<TSearchThread>& member, ui::DataGrid& grid, std::string failureText);
    // For a thread to call when it ends: a tick of the timer then runs without waiting for it.
    std::function<void()> CollectAtOnce();
    // Ends a thread's query; the part of its rows that its grid shows goes with it.
    static void Abandon(std::unique_ptr<TSearchThread>& member, ui::DataGrid& grid);
    // Writes the failure to the log file and shows it.
    void ReportFailure(const std::string& failureText, const std::string& error);
    // Runs a change of the layout file. When the file takes no write the grid is built from
    // what it holds, and the failure is shown once per opening of the window.
    void ChangeLayout(const std::function<void()>& change);

    // What a failure of the message thread now running is reported with.
    std::string sendFailureText_;
    // The timer's tag: 1 while a tick runs, so a tick that a box lets through returns at once.
    int tmSearchTag_ = 0;
    bool layoutWriteReported_ = false;
};

// Runs the package gate, then shows the window modally over the application window.
void ShowDsLogSearchFrm(void* applicationHandle, THostContext* host);

}  // namespace windows
