#include "windows/synonym_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <exception>

#include "db/connection.h"
#include "db/db_error.h"
#include "shared/config/encrypt.h"
#include "shared/log/service_log.h"
#include "shared/parameters/db_mgr.h"
#include "shared/parameters/host_data_module.h"
#include "shared/text/gbk.h"
#include "shared/text/string_mgr.h"
#include "shared/text/text_trim.h"
#include "shared/version/version_gate.h"
#include "ui/application_window.h"
#include "ui/data_grid.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"
#include "ui/named_button.h"
#include "ui/platform_color.h"
#include "ui/sql_wait_cursor.h"
#include "windows/connection_string_dialog.h"
#include "windows/interface_prep_window.h"

namespace windows {

namespace {

constexpr char kSystemCaption[] = "系统提示";
constexpr char kHintCaption[] = "提示";

constexpr char kSynonymType[] = "同义词";
constexpr char kTableType[] = "本地数据表";
constexpr char kDatabaseType[] = "数据库";

constexpr char kSendLabel[] = "直销短信接口表";
constexpr char kBusinLabel[] = "直销业务表";
constexpr char kDictLabel[] = "直销数据字典表";

constexpr char kSelectRows[] =
    "SELECT l_serialno,c_synonym_name,decode(c_type,null,'同义词','1','同义词','2','本地数据表','3','数据库','同义词') "
    "as c_type,c_describe FROM TSMS_SYNONYM order by l_serialno desc";
constexpr char kSelectSynonyms[] = "SELECT SYNONYM_NAME FROM USER_SYNONYMS";
constexpr char kCountSynonyms[] = "select count(*) as iCount from USER_SYNONYMS where upper(SYNONYM_NAME) = upper(:name)";
constexpr char kCountTables[] = "select count(*) as iCount from user_tables where upper(TABLE_NAME) = upper(:name)";
constexpr char kSynonymDetails[] =
    "select SYNONYM_NAME, TABLE_NAME, TABLE_OWNER, DB_LINK from USER_SYNONYMS where SYNONYM_NAME = :name";
constexpr char kUpdateRow[] = "update tsms_synonym set c_synonym_name = :name, c_type = :type where l_serialno = :serialno";

constexpr uint32_t kFixedAreaColor = 16769248;
constexpr uint32_t kReadOnlyColor = 13697023;

// The code stored for a type as shown.
std::string TypeCode(const std::string& typeText) {
    if (typeText == kSynonymType) return "1";
    if (typeText == kTableType) return "2";
    return "3";
}

std::string Trimmed(const std::string& text) { return velto::TrimBlanksAndControls(text); }

void Show(const std::string& text, const char* caption, ui::Icon icon = ui::Icon::Information) {
    ui::ShowMessage(text, caption, ui::Buttons::Ok, icon);
}

void ShowError(const std::string& text) { Show(text, kSystemCaption, ui::Icon::Error); }

// What the toolkit shows for an error that no step of a handler catches.
void ShowUnhandled(const std::exception& e) {
    Show(e.what(), QApplication::applicationDisplayName().toStdString().c_str(), ui::Icon::Error);
}

std::string QText(const QString& text) { return text.toStdString(); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

QString Css(uint32_t platformColor) { return ui::ToQColor(platformColor).name(); }

QLabel* Label(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
    radio->setObjectName(name);
    radio->setGeometry(geometry);
    return radio;
}

QWidget* Page(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

QLineEdit* ReadOnlyBox(QWidget* parent, const char* name, QRect geometry, uint32_t background) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setReadOnly(true);
    if (background) box->setStyleSheet("QLineEdit { background-color: " + Css(background) + "; }");
    return box;
}

}  // namespace

TfrmSynonymCfg::TfrmSynonymCfg(QWidget* owner, THostContext* host)
    : ui::BaseWindow(velto::HostSkinList(host), owner),
      Host(host),
      gridSynonym(new ui::DataGrid(this)),
      rbSynonym(Radio(this, "rbSynonym", "配置为同义词", {10, 227, 98, 20})),
      rbTable(Radio(this, "rbTable", "配置为本地数据表", {128, 227, 129, 20})),
      rbcreate(Radio(this, "rbcreate", "配置为数据库连接", {280, 227, 129, 20})),
      pcSynonym(new QTabWidget(this)),
      tsSynonym(Page("tsSynonym")),
      tsTable(Page("tsTable")),
      pagecreate(Page("pagecreate")),
      cbbSynonymName(new QComboBox(tsSynonym)),
      cbbTableName(ReadOnlyBox(tsSynonym, "cbbTableName", {80, 38, 250, 23}, kReadOnlyColor)),
      cbbTableOwner(ReadOnlyBox(tsSynonym, "cbbTableOwner", {80, 71, 250, 23}, kReadOnlyColor)),
      cbbDblink(ReadOnlyBox(tsSynonym, "cbbDblink", {80, 104, 250, 23}, kReadOnlyColor)),
      edtTable(new ui::TFlatEdit(tsTable)),
      lblconn(Label(pagecreate, "数据库连接", 13, 14)),
      edtconn(ReadOnlyBox(pagecreate, "edtconn", {78, 10, 369, 21}, 0)),
      btnconn(ui::Button(pagecreate, "btnconn", "", {450, 10, 28, 20})),
      GroupBox1(new QGroupBox(QStringLiteral("表配置"), pagecreate)),
      btnDbsetInit(ui::Button(GroupBox1, "btnDbsetInit", "初始化", {61, 29, 98, 25})),
      btnDbsetAdvance(ui::Button(GroupBox1, "btnDbsetAdvance", "高级选项", {316, 29, 109, 25})),
      btnSetSynonym(ui::Button(this, "btnSetSynonym", "确定", {344, 427, 75, 25})),
      btnClose(ui::Button(this, "btnClose", "取消", {427, 427, 75, 25})),
      qrySynonym(velto::HostPlatformConnection(host)) {
    setObjectName("frmSynonymCfg");
    setWindowTitle(QStringLiteral("直销配置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetFontPixelSize(12);
    SetClientSize(516, 462, false);

    gridSynonym->setObjectName("gridSynonym");
    gridSynonym->setGeometry(10, 10, 495, 207);
    QTableView* view = gridSynonym->View();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setShowGrid(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->verticalHeader()->setVisible(true);
    const QString fixedArea = "QHeaderView::section { background-color: " + Css(kFixedAreaColor) + "; }";
    view->horizontalHeader()->setStyleSheet(fixedArea);
    view->verticalHeader()->setStyleSheet(fixedArea);

    pcSynonym->setObjectName("pcSynonym");
    pcSynonym->setGeometry(10, 257, 495, 160);
    pcSynonym->addTab(tsSynonym, QStringLiteral("配置为同义词"));
    pcSynonym->addTab(tsTable, QStringLiteral("配置为本地数据表"));
    pcSynonym->addTab(pagecreate, QStringLiteral("配置为数据库连接"));

    Label(tsSynonym, "同义词名称", 10, 10);
    Label(tsSynonym, "表名称", 10, 43);
    Label(tsSynonym, "表用户", 10, 76);
    Label(tsSynonym, "DBLINK", 10, 109);
    cbbSynonymName->setObjectName("cbbSynonymName");
    cbbSynonymName->setGeometry(81, 5, 249, 23);
    cbbSynonymName->setEditable(true);
    // Free text, kept as typed: no completion, and Enter adds no item.
    cbbSynonymName->setCompleter(nullptr);
    cbbSynonymName->setInsertPolicy(QComboBox::NoInsert);
    cbbSynonymName->lineEdit()->installEventFilter(this);

    Label(tsTable, "表 名 称", 10, 10);
    edtTable->setObjectName("edtTable");
    edtTable->setGeometry(67, 7, 205, 18);

    lblconn->setObjectName("lblconn");
    btnconn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(7, 47, 474, 81);

    connect(cbbSynonymName, &QComboBox::editTextChanged, this, [this] { cbbSynonymNameClick(); });
    connect(edtTable, &QLineEdit::textChanged, this, [this] { edtTableChange(); });
    edtTable->OnKeyPress = [this](QChar& key) { edtTableKeyPress(key); };
    connect(rbSynonym, &QRadioButton::toggled, this, [this](bool on) { if (on) rbSynonymClick(); });
    connect(rbTable, &QRadioButton::toggled, this, [this](bool on) { if (on) rbTableClick(); });
    connect(rbcreate, &QRadioButton::toggled, this, [this](bool on) { if (on) rbcreateClick(); });
    connect(btnSetSynonym, &QPushButton::clicked, this, &TfrmSynonymCfg::btnSetSynonymClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSynonymCfg::btnCloseClick);
    connect(btnconn, &QPushButton::clicked, this, &TfrmSynonymCfg::btnconnClick);
    connect(btnDbsetInit, &QPushButton::clicked, this, &TfrmSynonymCfg::btnDbsetInitClick);
    connect(btnDbsetAdvance, &QPushButton::clicked, this, &TfrmSynonymCfg::btnDbsetAdvanceClick);
    cdsSynonym.BeforeScroll = [this] { cdsSynonymBeforeScroll(); };
    cdsSynonym.AfterScroll = [this] { cdsSynonymAfterScroll(); };
    // The operator's moves in the grid are moves of the rows.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (showingRows_ || !current.isValid()) return;
                cdsSynonym.MoveTo(current.row());
                ShowRows();
            });

    if (!Host || !Host->DataModule || !Host->DataModule->conn) throw db::DbError("没有可用的数据库连接");
    Cfg = std::make_unique<TDataSetCfg>(SegmentDbPwd() == "1", Host->ServiceLog);
    pcSynonym->setCurrentWidget(tsSynonym);
    LoadSynonymConfig();
    LoadDbSynonyms();
}

TfrmSynonymCfg::~TfrmSynonymCfg() = default;

db::Connection& TfrmSynonymCfg::HostConnection() const { return *Host->DataModule->conn; }

std::string TfrmSynonymCfg::SegmentDbPwd() const {
    std::string value;
    TDBMgr::GetSmsParameter(HostConnection(), "SegmentDBPwd", "0", value);
    return value;
}

void TfrmSynonymCfg::LogToFile(const std::string& text) const { servicelog::LogToFile(Host->ServiceLog, text); }

void TfrmSynonymCfg::showEvent(QShowEvent* event) {
    ApplySkin();
    ui::BaseWindow::showEvent(event);
}

bool TfrmSynonymCfg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbbSynonymName->lineEdit() && event->type() == QEvent::KeyPress &&
        ui::KeyRefused({}, [this](QChar& key) { cbbSynonymNameKeyPress(key); }, *static_cast<QKeyEvent*>(event)))
        return true;
    return ui::BaseWindow::eventFilter(watched, event);
}

// ---- loading ----------------------------------------------------------------------------

void TfrmSynonymCfg::LoadSynonymConfig() {
    Loading = true;
    AddSynonymColumn("L_SERIALNO", "序列号", 50);
    AddSynonymColumn("C_SYNONYM_NAME", "短信系统对应名称", 150);
    AddSynonymColumn("C_TYPE", "配置模式", 100);
    AddSynonymColumn("C_DESCRIBE", "配置项说明", 200);

    try {
        qrySynonym.Close();
        qrySynonym.SetSQL(kSelectRows);
        qrySynonym.Open();
        // Rows arrive in descending number, each in front of the one before: ascending in
        // the grid, the smallest number current.
        for (qrySynonym.First(); !qrySynonym.Eof(); qrySynonym.Next())
            cdsSynonym.InsertInFront({qrySynonym.FieldByName("l_serialno").AsInteger(),
                                      qrySynonym.FieldByName("c_synonym_name").AsString(),
                                      qrySynonym.FieldByName("c_type").AsString(),
                                      qrySynonym.FieldByName("c_describe").AsString()});
        qrySynonym.Close();
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化同义词数据出错:") + e.what();
        ShowError(text);
        LogToFile(text);
        ShowRows();
        return;
    }

    try {
        const std::string type = cdsSynonym.Count() ? cdsSynonym.CurrentRow().C_TYPE : std::string();
        (type == kSynonymType ? rbSynonym : type == kTableType ? rbTable : rbcreate)->setChecked(true);
        cdsSynonym.First();
        Loading = false;
        cdsSynonymAfterScroll();
    } catch (const std::exception& e) {
        ShowError(std::string("初始化同义词设置出错:") + e.what());
    }
    ShowRows();
}

void TfrmSynonymCfg::AddSynonymColumn(const std::string& fieldName, const std::string& title, int width) {
    gridSynonym->AddColumn(ui::TextColumn(fieldName, title, width, Qt::AlignHCenter, Qt::AlignHCenter));
}

void TfrmSynonymCfg::LoadDbSynonyms() {
    ui::SqlWaitCursor wait;
    try {
        db::Query query(&HostConnection());
        query.SetSQL(kSelectSynonyms);
        query.Open();
        // A first item would become the editor's text; the editor keeps its own.
        const QString text = cbbSynonymName->currentText();
        const bool blocked = cbbSynonymName->blockSignals(true);
        for (query.First(); !query.Eof(); query.Next())
            cbbSynonymName->addItem(Text(query.FieldByName("SYNONYM_NAME").AsString()));
        cbbSynonymName->setEditText(text);
        cbbSynonymName->blockSignals(blocked);
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化数据库同义词出错：") + e.what();
        ShowError(text);
        LogToFile(text);
    }
}

void TfrmSynonymCfg::ShowRows() {
    ui::GridRecords records;
    records.Fields = {"L_SERIALNO", "C_SYNONYM_NAME", "C_TYPE", "C_DESCRIBE"};
    for (const SynonymRow& row : cdsSynonym.All())
        records.Values.push_back({std::to_string(row.L_SERIALNO), row.C_SYNONYM_NAME, row.C_TYPE, row.C_DESCRIBE});
    showingRows_ = true;
    gridSynonym->SetRecords(std::move(records));
    if (cdsSynonym.Current() >= 0) gridSynonym->View()->selectRow(cdsSynonym.Current());
    showingRows_ = false;
}

// ---- the rows ---------------------------------------------------------------------------

void TfrmSynonymCfg::cdsSynonymBeforeScroll() {
    if (Loading) return;
    const bool synonymMode = rbSynonym->isChecked();
    if (!synonymMode && !rbTable->isChecked()) return;
    const std::string typed = QText(synonymMode ? cbbSynonymName->currentText() : edtTable->text());
    // A row the operator left as it arrived keeps what is stored, whatever the checks say.
    if (modeChosenOnRow_ || typed != arrivedName_) {
        std::string name;
        if (!Trimmed(typed).empty()) {
            if (DbObjectExists(typed, synonymMode ? "1" : "2"))
                name = typed;
            else
                Show(synonymMode ? "同义词不存在!" : "本地表名不存在!", kHintCaption, ui::Icon::Warning);
        }
        SetSynonymRow(name, synonymMode ? kSynonymType : kTableType);
    }
    if (synonymMode) {
        cbbSynonymName->setEditText({});
        cbbTableName->clear();
        cbbTableOwner->clear();
        cbbDblink->clear();
    } else {
        edtTable->clear();
    }
}

void TfrmSynonymCfg::cdsSynonymAfterScroll() {
    if (Loading || cdsSynonym.Current() < 0) return;
    modeChosenOnRow_ = false;
    if (rbSynonym->isChecked() || rbTable->isChecked())
        LoadEditor();
    else
        ShowConnectionText();
}

// The current row's name as stored, also when it names no such object: the operator sees
// what the row holds and may choose another.
void TfrmSynonymCfg::LoadEditor() {
    const QString stored = Text(cdsSynonym.CurrentRow().C_SYNONYM_NAME);
    if (rbSynonym->isChecked()) {
        cbbSynonymName->setEditText(stored);
        arrivedName_ = QText(cbbSynonymName->currentText());
    } else {
        edtTable->setText(stored);
        arrivedName_ = QText(edtTable->text());
    }
}

void TfrmSynonymCfg::SetSynonymRow(const std::string& name, const std::string& typeText) {
    try {
        cdsSynonym.SetNameAndType(name, typeText);
    } catch (const std::exception& e) {
        ShowError(std::string("本地更新同义词设置出错:") + e.what());
    }
    ShowRows();
}

bool TfrmSynonymCfg::DbObjectExists(const std::string& name, const std::string& kind) {
    try {
        db::Query query(&HostConnection());
        query.SetSQL(kind == "1" ? kCountSynonyms : kCountTables);
        query.SetParam("name", name);
        query.Open();
        return query.FieldByName("iCount").AsInteger() > 0;
    } catch (const std::exception& e) {
        ShowError(std::string("检查同义词或本地表明是否存在出错:") + e.what());
        return false;
    }
}

void TfrmSynonymCfg::cbbSynonymNameClick() {
    ui::SqlWaitCursor wait;
    try {
        db::Query query(&HostConnection());
        query.SetSQL(kSynonymDetails);
        query.SetParam("name", QText(cbbSynonymName->currentText()));
        query.Open();
        const bool found = !query.Eof();
        cbbTableName->setText(found ? Text(query.FieldByName("TABLE_NAME").AsString()) : QString());
        cbbTableOwner->setText(found ? Text(query.FieldByName("TABLE_OWNER").AsString()) : QString());
        cbbDblink->setText(found ? Text(query.FieldByName("DB_LINK").AsString()) : QString());
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化数据库同义词出错：") + e.what();
        ShowError(text);
        LogToFile(text);
    }
}

// ---- the modes --------------------------------------------------------------------------

void TfrmSynonymCfg::ShowPage(QWidget* page) {
    for (QWidget* each : {tsSynonym, tsTable, pagecreate})
        pcSynonym->setTabVisible(pcSynonym->indexOf(each), each == page);
    pcSynonym->setCurrentWidget(page);
}

void TfrmSynonymCfg::rbSynonymClick() {
    ShowPage(tsSynonym);
    ModeChosenOnRow();
}

void TfrmSynonymCfg::rbTableClick() {
    ShowPage(tsTable);
    ModeChosenOnRow();
}

// The operator's choice of a mode changes the current row when it is left; the new page's
// editor starts from the row's name.
void TfrmSynonymCfg::ModeChosenOnRow() {
    if (Loading || cdsSynonym.Current() < 0) return;
    LoadEditor();
    modeChosenOnRow_ = true;
}

// Opened in the database mode, the rows show what tsms_synonym holds; the file's names
// come in only when the operator chooses the mode.
void TfrmSynonymCfg::rbcreateClick() {
    ShowPage(pagecreate);
    ShowConnectionText();
    if (!Loading) FillDatabaseRows();
}

void TfrmSynonymCfg::FillDatabaseRows() {
    ui::SqlWaitCursor wait;
    cdsSynonym.SetStepsAttached(false);
    gridSynonym->setUpdatesEnabled(false);
    const int remembered = cdsSynonym.Current();
    const TDataSetType& names = *Cfg->Data;
    try {
        for (cdsSynonym.First(); !cdsSynonym.Eof(); cdsSynonym.Next()) {
            const SynonymRow& row = cdsSynonym.CurrentRow();
            const std::string& label = row.C_DESCRIBE;
            const std::string fileName = label == kSendLabel    ? names.SendTable
                                         : label == kBusinLabel ? names.Busintable
                                         : label == kDictLabel  ? names.Dicttable
                                                                : std::string();
            // A file without the name leaves the row's own.
            cdsSynonym.SetNameAndType(fileName.empty() ? row.C_SYNONYM_NAME : fileName, kDatabaseType);
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("本地更新数据库设置出错:") + e.what();
        ShowError(text);
        LogToFile(text);
    }
    cdsSynonym.MoveTo(remembered);
    gridSynonym->setUpdatesEnabled(true);
    cdsSynonym.SetStepsAttached(true);
    ShowRows();
}

// ---- the direct-sales database ----------------------------------------------------------

std::string TfrmSynonymCfg::ConnectionText() const {
    // A scrambled string shows as held, its bytes read as the system's code page; a clear
    // one never shows its password.
    return Cfg->Ciphered ? gbk::ToUtf8(Trimmed(Cfg->Data->Connstr)) : MaskedConnectionString(Cfg->Data->Connstr);
}

void TfrmSynonymCfg::ShowConnectionText() {
    edtconn->setText(Text(ConnectionText()));
    edtconn->setCursorPosition(0);
}

bool TfrmSynonymCfg::ConnectionStringMissing() const { return Trimmed(Cfg->Data->Connstr).empty(); }

void TfrmSynonymCfg::btnconnClick() {
    try {
        std::string text = Trimmed(Cfg->Data->Connstr);
        if (SegmentDbPwd() == "1") text = TEncrypt::Crypt(text);
        EditConnectionString(this, text);
        if (SegmentDbPwd() == "1") text = TEncrypt::Crypt(text);
        Cfg->Data->Connstr = Trimmed(text);
        ShowConnectionText();
    } catch (const std::exception& e) {
        ShowUnhandled(e);
    }
}

void TfrmSynonymCfg::btnDbsetInitClick() {
    if (ConnectionStringMissing()) {
        Show("直销数据库连接尚未配置，无法初始化！", kSystemCaption, ui::Icon::Warning);
        return;
    }
    bool success = false;
    {
        ui::SqlWaitCursor wait;
        const auto alert = [this](const std::string& reason) {
            servicelog::LogAlert(Host->ServiceLog, "直销采用数据库方式时，初始化表时出错，原因：" + reason);
        };
        try {
            TAdvanceSetForm preparation(Host, Cfg->Data.get());
            if (!preparation.Ok) {
                alert(preparation.Failure);
            } else {
                success = TakePreparedNames(preparation);
                if (!success) alert("配置文件未能写入，本次创建的表已删除");
            }
        } catch (const std::exception& e) {
            alert(e.what());
            success = false;
        }
        if (success) FillDatabaseRows();
    }
    Show(success ? "初始化成功" : "初始化失败", kSystemCaption, success ? ui::Icon::Information : ui::Icon::Warning);
}

// Only a preparation that succeeded hands its names over, and only once the configuration
// file holds them: otherwise the tables it created would be named nowhere.
bool TfrmSynonymCfg::TakePreparedNames(TAdvanceSetForm& preparation) {
    TDataSetType& names = *Cfg->Data;
    const TDataSetType before = names;
    names.SendTable = preparation.DataSet->SendTable;
    names.Busintable = preparation.DataSet->Busintable;
    names.Dicttable = preparation.DataSet->Dicttable;
    if (Cfg->SaveConfig()) return true;
    names = before;
    preparation.DropCreatedTables();
    return false;
}

void TfrmSynonymCfg::btnDbsetAdvanceClick() {
    if (ConnectionStringMissing()) {
        Show("直销数据库连接尚未配置，请先配置！", kSystemCaption, ui::Icon::Warning);
        return;
    }
    const TDataSetType& names = *Cfg->Data;
    if (names.SendTable.empty() || names.Busintable.empty() || names.Dicttable.empty()) {
        Show("尚未初始化，请先初始化", kSystemCaption, ui::Icon::Warning);
        return;
    }
    try {
        ShowAdvanceSetForm(Host, Cfg->Data.get());
    } catch (const std::exception& e) {
        ShowUnhandled(e);
    }
}

// ---- save and close ---------------------------------------------------------------------

void TfrmSynonymCfg::btnSetSynonymClick() {
    ui::SqlWaitCursor wait;
    std::string failure;
    gridSynonym->setUpdatesEnabled(false);
    const int remembered = cdsSynonym.Current();
    try {
        db::Query update(&HostConnection());
        update.SetSQL(kUpdateRow);
        for (cdsSynonym.First(); !cdsSynonym.Eof(); cdsSynonym.Next()) {
            const SynonymRow& row = cdsSynonym.CurrentRow();
            // A row that shows what was loaded keeps its stored name and code as they stand.
            if (!row.Edited()) continue;
            update.SetParam("name", row.C_SYNONYM_NAME);
            update.SetParam("type", TypeCode(row.C_TYPE));
            update.SetParam("serialno", row.L_SERIALNO);
            // Another session may have deleted the row: nothing stored is no success.
            if (update.ExecSQL() == 0) throw db::DbError("记录已不存在，请刷新后重试");
            cdsSynonym.MarkCurrentStored();
        }
        Show("保存成功!", kHintCaption);
    } catch (const std::exception& e) {
        failure = std::string("保存同义词设置出错:") + e.what();
    }
    cdsSynonym.MoveTo(remembered);
    gridSynonym->setUpdatesEnabled(true);
    ShowRows();
    if (!failure.empty()) ShowError(failure);
    Cfg->SaveConfig();
}

void TfrmSynonymCfg::btnCloseClick() { reject(); }

// ---- quote guards -----------------------------------------------------------------------

void TfrmSynonymCfg::cbbSynonymNameKeyPress(QChar& key) { TStringMgr::BlockQuoteKey(key); }

void TfrmSynonymCfg::edtTableChange() { TStringMgr::StripQuotes(edtTable); }

void TfrmSynonymCfg::edtTableKeyPress(QChar& key) { TStringMgr::BlockQuoteKey(key); }

// ---- the export -------------------------------------------------------------------------

void ShowSynonymFrm(void* applicationHandle, THostContext* host) {
    if (!velto::CheckPkgVersion(applicationHandle, host, velto::kPackage, velto::kRequiredPackageDate)) return;
    ui::SetApplicationWindow(applicationHandle);
    std::unique_ptr<TfrmSynonymCfg> window;
    try {
        window = std::make_unique<TfrmSynonymCfg>(nullptr, host);
    } catch (const std::exception& e) {
        const std::string text = std::string("打开直销配置窗口出错:") + e.what();
        servicelog::LogToFile(host ? host->ServiceLog : nullptr, text);
        ShowError(text);
        return;
    }
    window->ShowModal();
}

}  // namespace windows
