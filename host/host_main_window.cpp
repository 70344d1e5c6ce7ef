#include "host_main_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <type_traits>

#include "engine_driver.h"
#include "host/host_records.h"
#include "ui/platform_color.h"
#include "velto/exports.h"
#include "velto_library.h"

namespace {

// The shapes of the exports the window calls.
using CountFn = GetVeltoCountFn;
static_assert(std::is_same_v<CountFn, GetDsWxCountFn> && std::is_same_v<CountFn, GetRecordCountFn>);
using StateFn = VeltoCreateThreadIsRunFn;
using WindowFn = void (*)(void* applicationHandle, THostContext* host);

struct CounterExport {
    const char* name;
    const char* caption;
    bool isState;
};

constexpr CounterExport kCounterExports[] = {
    {"GetVeltoCount", "短信条数", false},
    {"GetDsWxCount", "微信条数", false},
    {"GetRecordCount", "直销记录数", false},
    {"VeltoCreateThreadIsRun", "线程运行中", true},
};

struct WindowExport {
    const char* name;
    const char* caption;
};

constexpr WindowExport kWindowExports[] = {
    {"ShowVeltoTaskFrm", "直销任务"},
    {"ShowSynonymFrm", "直销配置"},
    {"ShowDsLogSearchFrm", "直销运行日志查询"},
};

// Multi-line alerts end their lines with a carriage return alone.
QString LineText(const std::string& text) {
    QString line = QString::fromStdString(text);
    line.replace("\r\n", "\n").replace('\r', '\n');
    while (line.endsWith('\n')) line.chop(1);
    return line;
}

}  // namespace

HostMainWindow::HostMainWindow(HostRecords& host, const VeltoLibrary& library, EngineDriver& engine, QWidget* parent)
    : QMainWindow(parent), host_(host), library_(library), engine_(engine) {
    setObjectName("HostMainWindow");
    setWindowTitle("velto-host");
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildCounters());
    top->addWidget(BuildWindowButtons(), 1);
    layout->addLayout(top);
    logList_ = new QListWidget;
    logList_->setObjectName("logList");
    logList_->setWordWrap(true);
    layout->addWidget(logList_, 1);
    setCentralWidget(central);
    resize(760, 480);

    connect(&refreshTimer_, &QTimer::timeout, this, &HostMainWindow::Refresh);
    refreshTimer_.start(kRefreshMs);
    Refresh();
}

QWidget* HostMainWindow::BuildCounters() {
    auto* box = new QGroupBox("引擎");
    auto* form = new QFormLayout(box);
    for (const CounterExport& e : kCounterExports) {
        auto* value = new QLabel;
        value->setObjectName(e.name);
        value->setMinimumWidth(60);
        std::function<QString()> read = [] { return QStringLiteral("-"); };
        if (e.isState) {
            if (auto fn = library_.Find<StateFn>(e.name))
                read = [fn] { return fn() ? QStringLiteral("是") : QStringLiteral("否"); };
        } else if (auto fn = library_.Find<CountFn>(e.name)) {
            read = [fn] { return QString::number(fn()); };
        }
        form->addRow(QString("%1 (%2)").arg(e.caption, e.name), value);
        counters_.push_back({value, std::move(read)});
    }
    startButton_ = new QPushButton("启动");
    startButton_->setObjectName("StartVeltoCreateThread");
    startButton_->setToolTip("StartVeltoCreateThread");
    stopButton_ = new QPushButton("停止");
    stopButton_->setObjectName("StopVeltoCreateThread");
    stopButton_->setToolTip("StopVeltoCreateThread");
    connect(startButton_, &QPushButton::clicked, this, &HostMainWindow::StartEngine);
    connect(stopButton_, &QPushButton::clicked, this, &HostMainWindow::StopEngine);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startButton_);
    buttons->addWidget(stopButton_);
    form->addRow(buttons);
    return box;
}

QWidget* HostMainWindow::BuildWindowButtons() {
    auto* box = new QGroupBox("窗口");
    auto* column = new QVBoxLayout(box);
    for (const WindowExport& e : kWindowExports) {
        auto* button = new QPushButton(e.caption);
        button->setObjectName(e.name);
        button->setToolTip(e.name);
        auto fn = library_.Find<WindowFn>(e.name);
        button->setEnabled(fn != nullptr);
        if (fn) {
            // The application handle is this window; the lines the window logged show at once.
            connect(button, &QPushButton::clicked, this, [this, fn] {
                fn(this, host_.Context());
                Refresh();
            });
        }
        column->addWidget(button);
    }
    column->addStretch(1);
    return box;
}

void HostMainWindow::StartEngine() {
    engine_.Start();
    Refresh();
}

void HostMainWindow::StopEngine() {
    engine_.RequestStop();
    Refresh();
}

void HostMainWindow::Refresh() {
    TakeLogLines();
    // Counters read once the worker is seen to have ended are its last; then it is freed.
    const bool ended = engine_.HasThread() && !engine_.Running();
    for (Counter& c : counters_) c.value->setText(c.read());
    if (ended) engine_.FreeIfEnded();
    EnableEngineButtons();
}

void HostMainWindow::EnableEngineButtons() {
    startButton_->setEnabled(engine_.Usable() && !engine_.HasThread());
    stopButton_->setEnabled(engine_.HasThread() && !engine_.StopRequested());
}

void HostMainWindow::TakeLogLines() {
    auto entries = host_.DrainLog();
    if (entries.empty()) return;
    for (const auto& entry : entries) {
        auto* item = new QListWidgetItem(LineText(entry->Text), logList_);
        item->setForeground(ui::ToQColor(static_cast<uint32_t>(entry->Color)));
    }
    while (logList_->count() > kMaxLogLines) delete logList_->takeItem(0);
    logList_->scrollToBottom();
}
