#include "velto_task_form.h"

#include <QShowEvent>

#include "module_help.h"
#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "shared/text/string_mgr.h"
#include "templates/controls/record_list_item.h"
#include "templates/controls/scoped_flag.h"
#include "templates/controls/send_limit_keys.h"
#include "templates/model/cust_level.h"
#include "ui/application_window.h"
#include "ui/message_box.h"
#include "ui/sql_wait_cursor.h"

namespace {

TServiceLog* LogOf(THostContext* host) { return host ? host->ServiceLog : nullptr; }

}  // namespace

TfrmVeltoTask::TfrmVeltoTask(QWidget* owner, THostContext* host) : ui::BaseWindow(velto::HostSkinList(host), owner) {
    setObjectName("TfrmVeltoTask");
    setWindowTitle(QStringLiteral("直销任务"));
    SetClientSize(1016, 644 + kFrameCaptionHeight, false);
    Host = host;
    BuildControls();
    pcTask->setCurrentWidget(tsProperty);
    db::Connection* connection = velto::HostPlatformConnection(Host);
    qryShared = std::make_unique<db::Query>(connection);
    spShared = std::make_unique<db::StoredProc>(connection);
    content_->Loading = true;
    LoadCustLevels();
    LoadTaskTree();
    params_->InitParamColumns();
    channels_->LoadPipes();
    for (ui::TFlatEdit* edit : {edtTaskName, edtBusinflag, edtFunctionNo, edtStatus, edtTaskId}) edit->setReadOnly(true);
    ShowToolbarItem(tbitemIsuse, true);
    ShowToolbarItem(tbitemUnuse, false);
    for (ui::TFlatEdit* edit :
         {edtSendLimitDate, edtSendLimitTimeHS, edtSendLimitTimeMS, edtSendLimitTimeHE, edtSendLimitTimeME})
        SuppressContextPopup(edit);
    params_->CreateEditors();
    LoadDeparts();
    wechat_->dsWxMacro = std::make_unique<TDataSource>(wechat_->cdsWxMacro, *wechat_->gridWxMacro);
    wechat_->InitWxMacroList();
    content_->AttachContentHandlers();
    wechat_->AttachWxHandlers();
    AttachPageHandlers();
    actCopy->setVisible(true);
    actDel->setVisible(false);
}

TfrmVeltoTask::~TfrmVeltoTask() {
    qryShared.reset();
    spShared.reset();
    // The records go with the nodes and items that carry them, before the controls.
    tvVeltoTask->clear();
    lbCustomerLevel->clear();
    lbUCustomerLevel->clear();
    cmbDepart->clear();
    departs_.clear();
    // The pages go before the controls, whose window handlers use them.
    for (QObject* control : std::initializer_list<QObject*>{tvVeltoTask, pcParameter, content_->pgcContent})
        control->disconnect(this);
}

void TfrmVeltoTask::showEvent(QShowEvent* event) {
    FormShow();
    ui::BaseWindow::showEvent(event);
}

void TfrmVeltoTask::FormShow() { ApplySkin(); }

const TDepart* TfrmVeltoTask::Depart(int index) const {
    return index >= 0 && size_t(index) < departs_.size() ? departs_[size_t(index)].get() : nullptr;
}

void TfrmVeltoTask::ShowToolbarItem(QAction* item, bool shown) { item->setVisible(shown); }

// ---- choice lists -------------------------------------------------------------------------

bool TfrmVeltoTask::LoadCustLevelList(QListWidget* list, const std::string& sql, const std::string& failureText) {
    ui::SqlWaitCursor wait;
    try {
        list->clear();
        qryShared->Close();
        qryShared->SetSQL(sql);
        qryShared->Open();
        for (qryShared->First(); !qryShared->Eof(); qryShared->Next()) {
            auto level = std::make_unique<TCustLevel>();
            level->c_levelno = qryShared->FieldByName("c_levelno").AsString();
            level->c_levelname = qryShared->FieldByName("c_levelname").AsString();
            const QString caption = QString::fromStdString(level->c_levelname);
            auto* item = new RecordListItem<TCustLevel>(caption, std::move(level));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            list->addItem(item);
        }
        return true;
    } catch (const std::exception& e) {
        const std::string text = failureText + e.what();
        servicelog::LogToFile(LogOf(Host), text);
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
}

void TfrmVeltoTask::LoadCustLevels() {
    if (!LoadCustLevelList(lbCustomerLevel,
                           "select distinct c_levelno, c_levelname from tcustomerlevel where c_type = '1' order by "
                           "c_levelno",
                           "初始化基金客户级别数据出错："))
        return;
    LoadCustLevelList(lbUCustomerLevel,
                      "select distinct c_levelno, c_levelname from tcustomerlevel where c_type = '2' order by c_levelno",
                      "初始化潜在客户级别数据出错：");
}

void TfrmVeltoTask::LoadDeparts() {
    cmbDepart->clear();
    departs_.clear();
    const auto add = [this](std::unique_ptr<TDepart> depart) {
        cmbDepart->addItem(QString::fromStdString(depart->C_NAME));
        departs_.push_back(std::move(depart));
    };
    try {
        db::Query query(velto::HostPlatformConnection(Host));
        query.SetSQL("select L_SERIAL, C_NAME,C_ISDEFAULT from TSMS_DEPART where C_ISUSE = '1' order by L_SERIAL");
        query.Open();
        add(std::make_unique<TDepart>(TDepart{0, "", "0"}));
        for (query.First(); !query.Eof(); query.Next())
            add(std::make_unique<TDepart>(TDepart{int32_t(query.FieldByName("L_SERIAL").AsInteger()),
                                                  query.FieldByName("C_NAME").AsString(),
                                                  query.FieldByName("C_ISDEFAULT").AsString()}));
    } catch (const std::exception& e) {
        servicelog::LogAlert(LogOf(Host), std::string("初始化所属部门出错：") + e.what());
    }
    cmbDepart->setMaxVisibleItems(cmbDepart->count() < 4 ? cmbDepart->count() : 4);
}

// ---- actions ------------------------------------------------------------------------------

void TfrmVeltoTask::actHelpExecute() { templates::ShowModuleHelp(ui::ApplicationWindow(), Host, "010501"); }

// ---- key filters --------------------------------------------------------------------------

void TfrmVeltoTask::edtSendLimitTimeHSKeyPress(ui::TFlatEdit* sender, QChar& key) {
    templates::FilterTimeKeyPress(*sender, key, templates::kMaxHour);
}

void TfrmVeltoTask::edtSendLimitTimeHSKeyDown(ui::TFlatEdit* sender, int& key) {
    templates::FilterTimeDeleteKey(*sender, key, templates::kMaxHour);
}

void TfrmVeltoTask::edtSendLimitTimeMSKeyPress(ui::TFlatEdit* sender, QChar& key) {
    templates::FilterTimeKeyPress(*sender, key, templates::kMaxMinute);
}

void TfrmVeltoTask::edtSendLimitTimeMSKeyDown(ui::TFlatEdit* sender, int& key) {
    templates::FilterTimeDeleteKey(*sender, key, templates::kMaxMinute);
}

void TfrmVeltoTask::edtSendLimitDateKeyPress(QChar& key) { templates::FilterDayKeyPress(key); }

void TfrmVeltoTask::SuppressContextPopup(QWidget* edit) { edit->setContextMenuPolicy(Qt::PreventContextMenu); }

void TfrmVeltoTask::AttachLimitKeyFilters() {
    for (ui::TFlatEdit* edit : {edtSendLimitTimeHS, edtSendLimitTimeHE}) {
        edit->OnKeyPress = [this, edit](QChar& key) { edtSendLimitTimeHSKeyPress(edit, key); };
        edit->OnKeyDown = [this, edit](int& key, Qt::KeyboardModifiers) { edtSendLimitTimeHSKeyDown(edit, key); };
    }
    for (ui::TFlatEdit* edit : {edtSendLimitTimeMS, edtSendLimitTimeME}) {
        edit->OnKeyPress = [this, edit](QChar& key) { edtSendLimitTimeMSKeyPress(edit, key); };
        edit->OnKeyDown = [this, edit](int& key, Qt::KeyboardModifiers) { edtSendLimitTimeMSKeyDown(edit, key); };
    }
    edtSendLimitDate->OnKeyPress = [this](QChar& key) { edtSendLimitDateKeyPress(key); };
}

// Every free-text input drops single quotes as they are typed and when they arrive by
// pasting; a value the window shows keeps them. The content editors' change handlers strip
// quotes themselves.
void TfrmVeltoTask::AttachQuoteGuards() {
    for (ui::TFlatEdit* edit :
         {edtTaskName, edtDSTaskName, wechat_->edtWxtaskid, wechat_->edtWxurl, wechat_->edtWxtopcolor, edtSendLimitDate,
          edtSendLimitTimeHS, edtSendLimitTimeHE, edtSendLimitTimeMS, edtSendLimitTimeME}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            if (!Edits.IsShowing()) TStringMgr::StripQuotes(edit);
        });
        if (!edit->OnKeyPress) edit->OnKeyPress = [](QChar& key) { TStringMgr::BlockQuoteKey(key); };
    }
    connect(wechat_->edtWxMarco, &QTextEdit::textChanged, this, [this, edit = wechat_->edtWxMarco] {
        if (!Edits.IsShowing()) TStringMgr::StripQuotes(edit);
    });
    wechat_->edtWxMarco->OnKeyPress = [](QChar& key) { TStringMgr::BlockQuoteKey(key); };
}

void TfrmVeltoTask::WatchFieldEdits() {
    Edits.Watch(cbUseLimitDate, &QCheckBox::toggled, {"l_limmitdate"});
    Edits.Watch(edtSendLimitDate, &QLineEdit::textChanged, {"l_limmitdate"});
    Edits.Watch(cbUseLimitTime, &QCheckBox::toggled, {"l_limmittimes", "l_limmittimee"});
    for (ui::TFlatEdit* edit : {edtSendLimitTimeHS, edtSendLimitTimeMS})
        Edits.Watch(edit, &QLineEdit::textChanged, {"l_limmittimes"});
    for (ui::TFlatEdit* edit : {edtSendLimitTimeHE, edtSendLimitTimeME})
        Edits.Watch(edit, &QLineEdit::textChanged, {"l_limmittimee"});
    Edits.Watch(cbCheckwait, &QCheckBox::toggled, {"c_checkwait"});
    for (QCheckBox* box : {cbMediaType_dx, cbMediaType_wx})
        Edits.Watch(box, &QCheckBox::toggled, {"c_mediatype", "c_sendmodel"});
    Edits.Watch(cmbSendModel, &QComboBox::currentIndexChanged, {"c_sendmodel"});

    Edits.Watch(edtDSTaskName, &QLineEdit::textChanged, {"c_describe"});
    Edits.Watch(lbCustomerLevel, &QListWidget::itemChanged, {"c_customerlevel"});
    Edits.Watch(lbUCustomerLevel, &QListWidget::itemChanged, {"c_ucustomerlevel"});
    Edits.Watch(cmbDepart, &QComboBox::currentIndexChanged, {"l_depart"});
}

// The operator's choice of a page, by click or keyboard, runs the page handlers; the
// window's own page changes do not, and neither do the handlers' own.
void TfrmVeltoTask::AttachPageHandlers() {
    connect(pcParameter, &QTabWidget::currentChanged, this, [this] {
        if (Turner.Turning()) return;
        const templates::ScopedFlag own(Turner.TurningFlag());
        pcParameterChange();
    });
    connect(content_->pgcContent, &QTabWidget::currentChanged, this, [this] {
        if (Turner.Turning()) return;
        const templates::ScopedFlag own(Turner.TurningFlag());
        pgcContentChange();
    });
}

// The WeChat template and the generated content come to view together.
void TfrmVeltoTask::pcParameterChange() {
    if (pcParameter->currentWidget() == wechat_->tsWxMarco && pcTask->currentWidget() == tsProperty &&
        content_->pgcContent->currentWidget() != content_->tsContent_wx)
        content_->pgcContent->setCurrentWidget(content_->tsContent_wx);
}

void TfrmVeltoTask::pgcContentChange() {
    if (content_->pgcContent->currentWidget() == content_->tsContent_wx &&
        pcParameter->currentWidget() != wechat_->tsWxMarco)
        pcParameter->setCurrentWidget(wechat_->tsWxMarco);
}
