/*
 * Builds the query window and moves the results of two background queries into its grids. The
 * search button starts one thread for source records and one for messages; a double click on a
 * record starts the message thread alone. Each tick of tmSearch, and a queued call when a thread
 * ends, lets Collect take the arrived rows and free a finished thread, so a non-null DataThread or
 * SendThread means that something is left to collect. The thread members and grids are touched on
 * the window's thread only. Closing passes through done and FormClose, which end the threads and
 * save the column widths.
 */
#include "windows/ds_log_search_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "db/value.h"
#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "shared/version/version_gate.h"
#include "ui/application_window.h"
#include "ui/data_grid.h"
#include "ui/message_box.h"
#include "ui/named_button.h"
#include "ui/platform_color.h"
#include "ui/splitter_cv.h"
#include "windows/column_settings_dialog.h"
#include "windows/ds_log_search_conditions.h"
#include "windows/ds_log_search_date_edit.h"
#include "windows/grid_cfg.h"
#include "windows/grid_layout.h"

namespace windows {

namespace {

constexpr char kVeltoData[] = "pkg_sms_ds.get_veltodata";
constexpr char kSendData[] = "pkg_sms_ds.get_dssenddata";
// These keys go with kGridConfigFile into each layout call, so that loading, the column settings
// and the saving of widths reach the same entry of the file.
constexpr char kDataKey[] = "DsData";
constexpr char kSendKey[] = "DsSendSms";

// Each ends in a comma because ReportFailure appends the error text directly.
constexpr char kDataFailure[] = "获取直销短信原始数据失败,";
constexpr char kSendFailure[] = "获取生成的直销短信数据失败,";
constexpr char kOneRecordFailure[] = "获取单条生成的直销短信数据失败,";

constexpr int kTimerMs = 200;
constexpr int kLeftWidth = 177;
constexpr int kDateWidth = 110;
constexpr int kLowerGridHeight = 286;
constexpr uint32_t kRed = 255;
constexpr uint32_t kGreen = 32768;

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

TcxDateEdit* DateEdit(const char* name) {
    auto* edit = new TcxDateEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(kDateWidth);
    return edit;
}

// Whole rows selected, row and column lines, resizable columns, the row indicator, title
// cells in light blue and every second row (2, 4, 6 ...) on light green.
ui::DataGrid* Grid(const char* name) {
    auto* grid = new ui::DataGrid;
    grid->setObjectName(name);
    QTableView* view = grid->View();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setShowGrid(true);
    view->verticalHeader()->setVisible(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStyleSheet("QHeaderView::section { background-color: rgb(224, 224, 255); }");
    view->setAlternatingRowColors(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::AlternateBase, QColor(224, 255, 224));
    view->setPalette(palette);
    return grid;
}

// A grid with the bar below it: widgets at the left, then a gap, then those at the right.
QWidget* GridWithBar(ui::DataGrid* grid, QWidget* left, QWidget* right) {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(grid, 1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 0, 4, 2);
    // left may be null, as for the upper grid, but right must not be. The stretch keeps right at
    // the edge in both cases.
    if (left) bar->addWidget(left);
    bar->addStretch(1);
    bar->addWidget(right);
    column->addLayout(bar);
    return area;
}

void ShowLayoutError(const std::exception& e) {
    ui::ShowMessage(std::string("读取列信息出错：") + e.what(), "系统提示", ui::Buttons::Ok, ui::Icon::Error);
}

}  // namespace

TfrmDsLogSearch::TfrmDsLogSearch(QWidget* owner, THostContext* host, QDate today)
    : ui::BaseWindow(velto::HostSkinList(host), owner),
      Host(host),
      plLeft(new QWidget),
      cbbBeginDate(DateEdit("cbbBeginDate")),
      cbbEndDate(DateEdit("cbbEndDate")),
      cbCanCreateSms(new QComboBox),
      btnSearch(ui::Button(nullptr, "btnSearch", "查 询")),
      Splitter_CV1(new TSplitter_CV),
      plClient(new QWidget),
      pcDsLog(new QTabWidget),
      tsDsData(new QWidget),
      gridDsData(Grid("gridDsData")),
      btnCol(ui::Button(nullptr, "btnCol", "字段选择")),
      SeSkinSplitter1(new QSplitter(Qt::Vertical)),
      gridDsSendSms(Grid("gridDsSendSms")),
      lbMessage(new QLabel),
      btnDsSendSms(ui::Button(nullptr, "btnDsSendSms", "字段选择")) {
    // The controls were created without a parent; BuildControls puts them into layouts, which
    // makes them part of this window and gives it their ownership.
    BuildControls();

    // Yesterday and today by default, two full days, as BuildSearchConditions counts the end day
    // to its last second.
    cbbBeginDate->SetDate(today.addDays(-1));
    cbbEndDate->SetDate(today);

    pcDsLog->setCurrentWidget(tsDsData);
    LoadDsDataLayout();
    LoadDsSendSmsLayout();

    cbCanCreateSms->addItem(QString::fromUtf8(kCreatedItem));
    cbCanCreateSms->addItem(QString::fromUtf8(kNotCreatedItem));
    // Qt selects the first item added to an empty combo box; -1 takes that back, so that no status
    // condition is made until the operator chooses.
    cbCanCreateSms->setCurrentIndex(-1);

    tmSearch.setInterval(kTimerMs);
    connect(&tmSearch, &QTimer::timeout, this, &TfrmDsLogSearch::tmSearchTimer);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmDsLogSearch::btnSearchClick);
    connect(btnCol, &QPushButton::clicked, this, &TfrmDsLogSearch::btnColClick);
    connect(btnDsSendSms, &QPushButton::clicked, this, &TfrmDsLogSearch::btnDsSendSmsClick);
    connect(gridDsData->View(), &QAbstractItemView::doubleClicked, this, &TfrmDsLogSearch::gridDsDataDblClick);
}

// A thread still held here is cancelled and joined as the members are destroyed. That happens
// before the QObject base goes, so a worker's last queued call still has a live target.
TfrmDsLogSearch::~TfrmDsLogSearch() = default;

void TfrmDsLogSearch::BuildControls() {
    setObjectName("TfrmDsLogSearch");
    setWindowTitle(QStringLiteral("直销运行日志查询"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    SetClientSize(994, 568, true);

    plLeft->setObjectName("plLeft");
    plLeft->setFixedWidth(kLeftWidth);
    plLeft->setAutoFillBackground(true);
    QPalette palette = plLeft->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    plLeft->setPalette(palette);
    cbCanCreateSms->setObjectName("cbCanCreateSms");
    cbCanCreateSms->setEditable(false);
    cbCanCreateSms->setFixedWidth(kDateWidth);
    auto* left = new QVBoxLayout(plLeft);
    left->setContentsMargins(16, 16, 16, 12);
    left->setSpacing(6);
    left->addWidget(Label("执行日期"));
    left->addWidget(cbbBeginDate);
    left->addWidget(cbbEndDate);
    left->addSpacing(16);
    left->addWidget(Label("短信生成"));
    left->addWidget(cbCanCreateSms);
    left->addStretch(1);
    left->addWidget(btnSearch);

    Splitter_CV1->setObjectName("Splitter_CV1");
    Splitter_CV1->LeftContrl = plLeft;

    lbMessage->setObjectName("lbMessage");
    SeSkinSplitter1->setObjectName("SeSkinSplitter1");
    SeSkinSplitter1->setHandleWidth(3);
    SeSkinSplitter1->setChildrenCollapsible(false);
    SeSkinSplitter1->addWidget(GridWithBar(gridDsData, nullptr, btnCol));
    SeSkinSplitter1->addWidget(GridWithBar(gridDsSendSms, lbMessage, btnDsSendSms));
    SeSkinSplitter1->setStretchFactor(0, 1);
    SeSkinSplitter1->setStretchFactor(1, 0);

    tsDsData->setObjectName("tsDsData");
    auto* page = new QVBoxLayout(tsDsData);
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(SeSkinSplitter1);
    pcDsLog->setObjectName("pcDsLog");
    pcDsLog->addTab(tsDsData, QStringLiteral("直销日志"));

    plClient->setObjectName("plClient");
    auto* client = new QVBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(pcDsLog);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(plLeft);
    root->addWidget(Splitter_CV1);
    root->addWidget(plClient, 1);
    // The lower grid keeps its height; the upper one takes what the window gives.
    SeSkinSplitter1->setSizes({568 - kLowerGridHeight, kLowerGridHeight});
}

void TfrmDsLogSearch::showEvent(QShowEvent* event) {
    ApplySkin();
    ui::BaseWindow::showEvent(event);
}

void TfrmDsLogSearch::done(int result) {
    FormClose();
    ui::BaseWindow::done(result);
}

void TfrmDsLogSearch::btnCloseClick() { close(); }

void TfrmDsLogSearch::FormClose() {
    tmSearch.stop();
    // Freeing a thread ends its query and waits for its worker; its rows are dropped.
    DataThread.reset();
    SendThread.reset();
    for (auto [grid, key] : {std::pair{gridDsData, kDataKey}, std::pair{gridDsSendSms, kSendKey}}) {
        // Each grid has its own try: when saving the first fails, the second is still saved.
        try {
            TGrid::SaveWidths(kGridConfigFile, *grid, key);
        } catch (const std::exception&) {
            // The window closes all the same.
        }
    }
}

void TfrmDsLogSearch::LoadDsDataLayout() {
    // Each column passes through ChangeLayout by itself, so a failed write of one neither keeps
    // the next from being tried nor the layout from being applied. Any other error, such as a file
    // that cannot be read, reaches the catch below and skips ApplyLayout.
    const auto ensure = [this](const char* id, const char* caption, int width) {
        ChangeLayout([&] { TGrid::EnsureColumn(kGridConfigFile, *gridDsData, kDataKey, id, caption, width); });
    };
    try {
        ensure("C_IDENTITYNAME", "证件类型", 100);
        ensure("VC_IDENTITYNO", "证件号码", 130);
        TGrid::ApplyLayout(kGridConfigFile, *gridDsData, kDataKey);
    } catch (const std::exception& e) {
        ShowLayoutError(e);
    }
}

void TfrmDsLogSearch::LoadDsSendSmsLayout() {
    const auto rename = [this](const char* id, const char* caption) {
        ChangeLayout([&] { TGrid::RenameColumn(kGridConfigFile, *gridDsSendSms, kSendKey, id, caption); });
    };
    try {
        rename("L_SERIALNO", "发送序号");
        rename("C_MOBILE", "接收号码");
        rename("C_CONTENT", "发送内容");
        ChangeLayout(
            [this] { TGrid::EnsureColumn(kGridConfigFile, *gridDsSendSms, kSendKey, "C_MEDIATYPE", "消息类型", 80); });
        TGrid::ApplyLayout(kGridConfigFile, *gridDsSendSms, kSendKey);
    } catch (const std::exception& e) {
        ShowLayoutError(e);
    }
}

void TfrmDsLogSearch::ChangeLayout(const std::function<void()>& change) {
    try {
        change();
    } catch (const GridCfgWriteError& e) {
        if (layoutWriteReported_) return;
        // One load of the message layout can fail four writes in a row, three renames and one
        // added column; only the first is reported.
        layoutWriteReported_ = true;
        ShowLayoutError(e);
    }
}

void TfrmDsLogSearch::btnColClick() {
    if (ShowColumnSettings(kGridConfigFile, kDataKey, Host) == 1) LoadDsDataLayout();
}

void TfrmDsLogSearch::btnDsSendSmsClick() {
    if (ShowColumnSettings(kGridConfigFile, kSendKey, Host) == 1) LoadDsSendSmsLayout();
}

void TfrmDsLogSearch::btnSearchClick() {
    // A new search ends the one still running.
    Abandon(DataThread, *gridDsData);
    Abandon(SendThread, *gridDsSendSms);
    const SearchConditions conditions =
        BuildSearchConditions(cbbBeginDate->Date(), cbbEndDate->Date(), cbCanCreateSms->currentIndex());
    try {
        DataThread = std::make_unique<TSearchThread>(Host, kVeltoData, conditions.records, CollectAtOnce());
    } catch (const std::exception& e) {
        ReportFailure(kDataFailure, e.what());
        return;
    }
    try {
        SendThread = std::make_unique<TSearchThread>(Host, kSendData, conditions.messages, CollectAtOnce());
        // Setting this after the start is no race: the thread's end is only queued to this thread,
        // which is still busy here.
        sendFailureText_ = kSendFailure;
    } catch (const std::exception& e) {
        // The data thread is already running; the timer must start before the box below, so that
        // its rows are still collected.
        tmSearch.start();
        ReportFailure(kSendFailure, e.what());
        return;
    }
    tmSearch.start();
}

void TfrmDsLogSearch::gridDsDataDblClick() {
    // Refused while either thread exists, so SendThread is null when it is assigned below and no
    // running search is replaced. An empty grid has no record to read.
    if (gridDsData->RecordCount() == 0 || IsSearching()) return;
    try {
        // Without a current cell row() gives -1, and the first record is used.
        const int current = gridDsData->View()->currentIndex().row();
        // Taking the cell's text through an integer means that only a number enters the condition,
        // as in " and n_serial = 1024".
        const int64_t serial = db::Value(gridDsData->FieldValue(current < 0 ? 0 : current, "n_serial")).AsInteger();
        SendThread = std::make_unique<TSearchThread>(Host, kSendData, SerialCondition(serial), CollectAtOnce());
        sendFailureText_ = kOneRecordFailure;
        tmSearch.start();
    } catch (const std::exception& e) {
        ReportFailure(kOneRecordFailure, e.what());
    }
}

void TfrmDsLogSearch::tmSearchTimer() {
    if (tmSearchTag_ == 1) return;
    tmSearchTag_ = 1;
    // Resets the tag on each way out, also when an exception leaves the tick; a tag left at 1
    // would stop all further collecting.
    struct TagReset {
        int& tag;
        ~TagReset() { tag = 0; }
    } reset{tmSearchTag_};

    // A tick that finds a thread takes this branch even when it frees the last one; the closing
    // message then comes with the next tick, about 200 ms later.
    if (IsSearching()) {
        QPalette palette = lbMessage->palette();
        palette.setColor(QPalette::WindowText, ui::ToQColor(kRed));
        lbMessage->setPalette(palette);
        lbMessage->setText(QStringLiteral("正在执行查询操作！"));
        if (DataThread) Collect(DataThread, *gridDsData, kDataFailure);
        // Tested only now, since a failure box opened by the first Collect can let events run that
        // change SendThread.
        if (SendThread) Collect(SendThread, *gridDsSendSms, sendFailureText_);
        return;
    }
    tmSearch.stop();
    QPalette palette = lbMessage->palette();
    palette.setColor(QPalette::WindowText, ui::ToQColor(kGreen));
    lbMessage->setPalette(palette);
    lbMessage->setText(QStringLiteral("查询结束！"));
}

// failureText is a copy, because sendFailureText_ may be given a new value while the box is open.
void TfrmDsLogSearch::Collect(std::unique_ptr<TSearchThread>& member, ui::DataGrid& grid, std::string failureText) {
    // The state first: once it reads done, every row has been handed over.
    const uint8_t state = member->State();
    // With the two reads swapped, a last batch handed over between them would be dropped by the
    // reset below.
    TSearchThread::Arrival arrival = member->TakeArrived();
    // The rows shown before go when the new ones begin to come, not before.
    if (arrival.fields) grid.BeginRecords(std::move(*arrival.fields));
    grid.AppendRecords(std::move(arrival.rows));
    switch (state) {
    case TSearchThread::kDone:
        grid.EndRecords();
        member.reset();
        break;
    case TSearchThread::kFailed: {
        // Out of the member first: the box below lets other events run.
        std::unique_ptr<TSearchThread> failed = std::move(member);
        // A copy, because ErrorText returns a reference into the thread that Abandon frees.
        const std::string error = failed->ErrorText();
        // Rows of the failed query already shown are cleared; when it failed before its field
        // names came, the earlier rows stay.
        Abandon(failed, grid);
        ReportFailure(failureText, error);
        break;
    }
    default:
        break;
    }
}

// The returned function runs in the worker. Called directly, the tick would touch widgets off
// their thread and could free the very thread it runs on, which would then try to join itself;
// queueing avoids both. A queued tick that meets a running one returns at once, and the timer
// collects later.
std::function<void()> TfrmDsLogSearch::CollectAtOnce() {
    // Queued to the window, and dropped with it should it be gone by then.
    return [this] { QMetaObject::invokeMethod(this, &TfrmDsLogSearch::tmSearchTimer, Qt::QueuedConnection); };
}

void TfrmDsLogSearch::Abandon(std::unique_ptr<TSearchThread>& member, ui::DataGrid& grid) {
    // No half result stays in view.
    if (member && member->Began()) grid.SetRecords({});
    // Blocks until the worker has ended. Afterwards member is null, which IsSearching relies on.
    member.reset();
}

void TfrmDsLogSearch::ReportFailure(const std::string& failureText, const std::string& error) {
    const std::string text = failureText + error;
    // Logged before the box, so that the entry does not wait for the operator. A null Host can get
    // here too, since starting a thread raises for it.
    servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, text);
    ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Information);
}

void ShowDsLogSearchFrm(void* applicationHandle, THostContext* host) {
    // When the gate refuses, no application window is set and no dialog is made.
    if (!velto::CheckPkgVersion(applicationHandle, host, velto::kPackage, velto::kRequiredPackageDate)) return;
    ui::SetApplicationWindow(applicationHandle);
    // Freed when the modal loop ends, also after an error.
    const auto window = std::make_unique<TfrmDsLogSearch>(nullptr, host);
    window->ShowModal();
}

}  // namespace windows
