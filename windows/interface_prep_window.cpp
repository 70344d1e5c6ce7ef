#include "windows/interface_prep_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "db/ascii_case.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"
#include "db/query.h"
#include "engine/ds_table_copy.h"
#include "schema/local_interface_tables.h"
#include "shared/config/encrypt.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "shared/log/service_log.h"
#include "shared/parameters/db_mgr.h"
#include "shared/parameters/host_data_module.h"
#include "shared/text/text_trim.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"
#include "ui/named_button.h"
#include "ui/sql_wait_cursor.h"

namespace windows {

using schema::LocalTableKind;

// What the preparation of one local table needs to know of it.
struct LocalTableSpec {
    int serialNo;                              // its tsms_synonym row
    std::string TDataSetType::*field;          // where the record keeps its name
    std::vector<std::string> checkColumns;
    const char* nameBase;                      // of generated names
    LocalTableKind kind;
    const char* sourceTable;                   // copied from the direct-sales database; null: not here
    const char* passLine;                      // logged when the check passes; null: none
    const char* initFailure;
    bool checkedNameFirst;                     // a missing table is tried under its own name first
    bool guardsCheck;                          // errors of the check and the fill fail the preparation
    std::string (*checkFailure)(const std::string& table, const std::string& error, const std::string& sql);
    ui::TSeSkinEdit* const TAdvanceSetForm::*localEdit;
};

namespace {

constexpr char kCaption[] = "系统提示";
constexpr char kProbeSql[] = "select 1 from dual";
constexpr int kReconnectAttempts = 5;
constexpr auto kReconnectPause = std::chrono::milliseconds(10);
constexpr int kGeneratedNames = 100;

std::vector<std::string> SendCheckColumns() {
    std::vector<std::string> columns;
    for (const db::ColumnDef& column : schema::LocalInterfaceTable(LocalTableKind::SmsSend, {}).table.columns)
        if (!db::EqualsIgnoreCase(column.name, "VC_DICBANKNAME")) columns.push_back(column.name);
    return columns;
}

const LocalTableSpec& SendSpec() {
    static const LocalTableSpec spec{
        2, &TDataSetType::SendTable, SendCheckColumns(), "tsmssend", LocalTableKind::SmsSend, nullptr, nullptr,
        "初始化tsmssend表出错！原因是：", false, true,
        [](const std::string& table, const std::string& error, const std::string& sql) {
            return "检查" + table + "表结构时出现异常，该表可能没有。" + error + " 执行sql为" + sql;
        },
        &TAdvanceSetForm::edtSmsSendTab};
    return spec;
}

const LocalTableSpec& BusinSpec() {
    static const LocalTableSpec spec{
        1, &TDataSetType::Busintable,
        {"C_FLAG", "C_REQCODE", "C_CFMCODE", "C_INTERFACEREQCODE", "C_INTERFACECFMCODE", "VC_REQNAME", "VC_CFMNAME"},
        "tbusinflag", LocalTableKind::BusinFlag, "tbusinflag", "检查tbusinflag通过", "初始化tbusinflag表出错！原因是：",
        true, false,
        [](const std::string&, const std::string&, const std::string& sql) {
            return "检查tbusinflag的表结构时出现异常，该表可能没有。执行sql为" + sql;
        },
        &TAdvanceSetForm::edtSmsBusinTab};
    return spec;
}

const LocalTableSpec& DictSpec() {
    static const LocalTableSpec spec{
        3, &TDataSetType::Dicttable, {"L_KEYNO", "C_KEYVALUE", "C_CAPTION", "C_MODIFY", "C_MEMO"}, "tdictionary",
        LocalTableKind::Dictionary, "tdictionary", "检查tdictionary通过", "初始化tdictionary表出错！原因是：", true, true,
        [](const std::string&, const std::string&, const std::string& sql) {
            return "检查tdictonary的表结构时出现异常，该表可能没有。执行sql为" + sql;
        },
        &TAdvanceSetForm::edtSmsDictTab};
    return spec;
}

// Only the first row is needed to tell an empty table from a filled one.
std::string CheckSql(const LocalTableSpec& table, const std::string& name) {
    std::string columns;
    for (const std::string& column : table.checkColumns) columns += (columns.empty() ? "" : ", ") + column;
    return "select " + columns + " from " + name + " limit 1";
}

// The generated names of a kind in a random order, each once, so that the search for a
// free one ends even when all of them are taken.
std::vector<std::string> GeneratedNames(const std::string& base) {
    std::vector<int> numbers(kGeneratedNames);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(std::random_device{}()));
    std::vector<std::string> names;
    for (int number : numbers) names.push_back(base + std::to_string(number) + "_DBSet");
    return names;
}

db::Connection* PlatformConnection(THostContext* host) {
    if (!host || !host->DataModule || !host->DataModule->conn)
        throw std::invalid_argument("the host context holds no platform connection");
    return host->DataModule->conn;
}

std::unique_ptr<TDataSetType> CopyOf(const TDataSetType* record) {
    auto copy = std::make_unique<TDataSetType>();
    copy->Assign(record);
    return copy;
}

// The record's direct-sales connection string in the clear.
std::string DirectSalesConnectionString(db::Connection& platform, const TDataSetType& record) {
    std::string segmented;
    TDBMgr::GetSmsParameter(platform, "SegmentDBPwd", "0", segmented);
    return segmented == "1" ? TEncrypt::Crypt(record.Connstr) : velto::TrimBlanksAndControls(record.Connstr);
}

void ShowInfo(const std::string& text) { ui::ShowMessage(text, kCaption, ui::Buttons::Ok, ui::Icon::Information); }

QWidget* Page(QTabWidget* pages, const char* name, const char* caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

QGroupBox* Group(QWidget* page, const char* caption) {
    auto* group = new QGroupBox(QString::fromUtf8(caption), page);
    group->setGeometry(8, 8, 620, 205);
    return group;
}

void Label(QWidget* group, const char* text, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), group);
    label->setGeometry(24, top + 3, 110, 16);
}

ui::TSeSkinEdit* Edit(QWidget* group, const char* name, const char* text, int top, bool readOnly) {
    auto* edit = new ui::TSeSkinEdit(group);
    edit->setObjectName(name);
    edit->setText(QString::fromUtf8(text));
    edit->setReadOnly(readOnly);
    edit->setGeometry(136, top, 240, 22);
    return edit;
}

constexpr char kDirectSalesStart[] = "默认为参照短信平台的备份表";
constexpr char kLocalStart[] = "检查表名是否改变，有改变提示重命名";
constexpr int kFirstRow = 40;
constexpr int kSecondRow = 84;

}  // namespace

TAdvanceSetForm::TAdvanceSetForm(THostContext* host, const TDataSetType* record, PreparationFor purpose)
    : ui::BaseWindow(velto::HostSkinList(host), nullptr),
      Host(host),
      DsConn(std::make_unique<db::Connection>()),
      CsConn(PlatformConnection(host)),
      qryCs(std::make_unique<db::Query>(CsConn)),
      DataSet(CopyOf(record)),
      pagedate(new QTabWidget(this)),
      pagesend(Page(pagedate, "pagesend", " 直销短信接口表 ")),
      pagebusin(Page(pagedate, "pagebusin", " 直销业务表 ")),
      pagedict(Page(pagedate, "pagedict", " 直销字典表 ")),
      edtSendTab(Edit(Group(pagesend, "对比"), "edtSendTab", kDirectSalesStart, kFirstRow, true)),
      edtSmsSendTab(Edit(edtSendTab->parentWidget(), "edtSmsSendTab", kLocalStart, kSecondRow, true)),
      btn2(ui::Button(edtSendTab->parentWidget(), "btn2", "检查数据是否完整", {400, kSecondRow - 1, 130, 25})),
      edtBusinTab(Edit(Group(pagebusin, "设置"), "edtBusinTab", kDirectSalesStart, kFirstRow, true)),
      edtSmsBusinTab(Edit(edtBusinTab->parentWidget(), "edtSmsBusinTab", kLocalStart, kSecondRow, false)),
      btn5(ui::Button(edtBusinTab->parentWidget(), "btn5", "重新导入", {400, kSecondRow - 1, 130, 25})),
      edtDictTab(Edit(Group(pagedict, "对比"), "edtDictTab", kDirectSalesStart, kFirstRow, true)),
      edtSmsDictTab(Edit(edtDictTab->parentWidget(), "edtSmsDictTab", kLocalStart, kSecondRow, false)),
      btn10(ui::Button(edtDictTab->parentWidget(), "btn10", "检测数据完整", {400, kSecondRow - 1, 130, 25})),
      btn9(ui::Button(edtDictTab->parentWidget(), "btn9", "导入最小字典项", {136, 140, 130, 25})),
      btn1(ui::Button(edtDictTab->parentWidget(), "btn1", "导入全部字典项", {276, 140, 130, 25})),
      purpose_(purpose) {
    setObjectName("TAdvanceSetForm");
    setWindowTitle(QStringLiteral("高级设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(644, 261, false);
    pagedate->setObjectName("pagedate");
    pagedate->setGeometry(0, 0, 644, 261);
    Label(edtSendTab->parentWidget(), "直销接口表名：", kFirstRow);
    Label(edtSendTab->parentWidget(), "落地表表名：", kSecondRow);
    Label(edtBusinTab->parentWidget(), "直业务表表名：", kFirstRow);
    Label(edtBusinTab->parentWidget(), "落地表表名：", kSecondRow);
    Label(edtDictTab->parentWidget(), "直销接口表名：", kFirstRow);
    Label(edtDictTab->parentWidget(), "落地表表名：", kSecondRow);
    connect(btn2, &QPushButton::clicked, this, &TAdvanceSetForm::btn2Click);
    connect(btn10, &QPushButton::clicked, this, &TAdvanceSetForm::btn10Click);
    connect(btn5, &QPushButton::clicked, this, &TAdvanceSetForm::btn5Click);
    connect(btn9, &QPushButton::clicked, this, &TAdvanceSetForm::btn9Click);
    connect(btn1, &QPushButton::clicked, this, &TAdvanceSetForm::btn1Click);

    ui::SqlWaitCursor wait;
    DsConn->SetConnectionString(DirectSalesConnectionString(*CsConn, *DataSet));
    try {
        PrepareAll();
    } catch (const std::exception&) {
        DropCreatedTables();
        throw;
    }
    if (!Ok) DropCreatedTables();
}

void TAdvanceSetForm::PrepareAll() {
    edtSendTab->setText(QStringLiteral("TSMSSEND"));
    Ok = PrepareSendTable();
    if (Ok) {
        edtBusinTab->setText(QStringLiteral("TBUSINFLAG"));
        Ok = PrepareBusinTable();
    }
    if (Ok) {
        edtDictTab->setText(QStringLiteral("TDICTIONARY"));
        Ok = PrepareDictTable();
    }
}

// A failed preparation leaves no table behind that nothing names; tables that were there
// before it stay.
void TAdvanceSetForm::DropCreatedTables() {
    db::Query query(CsConn);
    for (auto table = created_.rbegin(); table != created_.rend(); ++table) {
        try {
            query.SetSQL("drop table " + *table);
            query.ExecSQL();
            servicelog::LogToFile(Log(), "初始化未完成，已删除本次创建的表" + *table);
        } catch (const std::exception& e) {
            servicelog::LogToFile(Log(), "初始化未完成，删除本次创建的表" + *table + "时出错，原因是：" + e.what());
        }
    }
    created_.clear();
}

// The platform connection is the host's and stays open.
TAdvanceSetForm::~TAdvanceSetForm() {
    qryCs->Close();
    qryCs->Detach();
    DsConn->Close();
}

TServiceLog* TAdvanceSetForm::Log() const { return Host->ServiceLog; }

void TAdvanceSetForm::showEvent(QShowEvent* event) {
    ApplySkin();
    ui::BaseWindow::showEvent(event);
}

int32_t TAdvanceSetForm::ProbeSendTable(const std::string& name) {
    std::string used = name;
    return Probe(SendSpec(), used);
}

int32_t TAdvanceSetForm::ProbeBusinTable(const std::string& name) {
    std::string used = name;
    return Probe(BusinSpec(), used);
}

int32_t TAdvanceSetForm::ProbeDictTable(const std::string& name) {
    std::string used = name;
    return Probe(DictSpec(), used);
}

int32_t TAdvanceSetForm::Probe(const LocalTableSpec& table, std::string& name) {
    db::Query query(CsConn);
    std::string configured;
    try {
        query.SetSQL("select c_synonym_name from tsms_synonym  where l_serialno = " + std::to_string(table.serialNo) +
                     " and c_type = 3");
        query.Open();
        if (!query.Eof()) configured = query.FieldByName("c_synonym_name").AsString();
    } catch (const std::exception& e) {
        if (TDBErrorType::IsConnectionLost(e.what())) {
            servicelog::LogToFile(Log(), "获取表名c_synonym_name时，连接客服数据库失败！");
            TestKfConnection();
        }
        configured.clear();
    }
    if (configured.empty() && name.empty()) return TableMissing;
    if (!configured.empty()) {
        name = configured;
        (*DataSet).*table.field = configured;
    }

    const std::string sql = CheckSql(table, name);
    try {
        // A name that could change what the statement does counts as a missing table.
        if (!db::IsPlainIdentifier(name)) throw db::DbError("'" + name + "' is no plain identifier");
        query.SetSQL(sql);
        query.Open();
        if (!query.Eof()) return TableFilled;
        servicelog::LogToFile(Log(), "该表没有数据，ssql为" + sql);
        return TableEmpty;
    } catch (const std::exception& e) {
        servicelog::LogToFile(Log(), table.checkFailure(name, e.what(), sql));
    }
    return TableMissing;
}

bool TAdvanceSetForm::PrepareSendTable() { return Prepare(SendSpec()); }
bool TAdvanceSetForm::PrepareBusinTable() { return Prepare(BusinSpec()); }
bool TAdvanceSetForm::PrepareDictTable() { return Prepare(DictSpec()); }

bool TAdvanceSetForm::Prepare(const LocalTableSpec& table) {
    // The page shows the name the preparation ends with, on every way out.
    struct ShowName {
        TAdvanceSetForm& form;
        const LocalTableSpec& table;
        ~ShowName() {
            const std::string name = velto::TrimBlanksAndControls((*form.DataSet).*table.field);
            (form.*table.localEdit)->setText(QString::fromStdString(name));
        }
    } showName{*this, table};

    std::string name = velto::TrimBlanksAndControls((*DataSet).*table.field);
    std::optional<bool> checked;
    if (table.guardsCheck) {
        try {
            checked = UseCheckedTable(table, name);
        } catch (const std::exception& e) {
            return PreparationFailed(table, e);
        }
    } else {
        checked = UseCheckedTable(table, name);
    }
    if (checked) return *checked;
    try {
        return CreateMissingTable(table, name);
    } catch (const std::exception& e) {
        return PreparationFailed(table, e);
    }
}

std::optional<bool> TAdvanceSetForm::UseCheckedTable(const LocalTableSpec& table, std::string& name) {
    switch (Probe(table, name)) {
    case TableFilled:
        if (table.passLine) servicelog::LogToFile(Log(), table.passLine);
        return true;
    case TableEmpty:
        return Fill(table, name);
    default:
        return std::nullopt;
    }
}

bool TAdvanceSetForm::CreateMissingTable(const LocalTableSpec& table, const std::string& checkedName) {
    const std::string& name = (*DataSet).*table.field = FreeTableName(table, checkedName);
    const bool created = CreateLocalTable(Host, DataSet.get(), int32_t(table.kind));
    if (created) created_.push_back(name);
    const bool filled = Fill(table, name);
    return created && filled;
}

bool TAdvanceSetForm::PreparationFailed(const LocalTableSpec& table, const std::exception& error) {
    Failure = table.initFailure + std::string(error.what());
    ui::ShowMessage(Failure, kCaption, ui::Buttons::Ok, ui::Icon::Error);
    servicelog::LogToFile(Log(), Failure);
    return false;
}

std::string TAdvanceSetForm::FreeTableName(const LocalTableSpec& table, const std::string& checkedName) {
    db::Query query(CsConn);
    auto taken = [&](const std::string& candidate) {
        query.SetSQL("select count(1) as icnt from user_tables where table_name = :table_name");
        query.SetParam("table_name", db::ToUpperAscii(candidate));
        query.Open();
        return query.FieldByName("icnt").AsInteger() != 0;
    };
    if (table.checkedNameFirst && db::IsPlainIdentifier(checkedName) && !taken(checkedName)) return checkedName;
    if (purpose_ == PreparationFor::Operator)
        throw db::DbError("表" + checkedName + "不存在，请在直销配置中重新初始化");
    for (const std::string& candidate : GeneratedNames(table.nameBase))
        if (!taken(candidate)) return candidate;
    throw db::DbError("没有可用的表名：" + std::string(table.nameBase) + "1_DBSet 到 " + table.nameBase + "100_DBSet 都已存在");
}

// The copy logs its own failures; the preparation shows none.
bool TAdvanceSetForm::Fill(const LocalTableSpec& table, const std::string& localTable) {
    if (!table.sourceTable ||
        engine::ImportDsTable(Host, *DsConn, table.sourceTable, *CsConn, localTable, false, false))
        return true;
    Failure = "从直销数据库导入" + std::string(table.sourceTable) + "到表" + localTable + "失败";
    return false;
}

bool TAdvanceSetForm::TestKfConnection() {
    try {
        qryCs->SetSQL(kProbeSql);
        qryCs->Open();
        qryCs->Close();
        return true;
    } catch (const std::exception& e) {
        servicelog::LogAlert(Log(), std::string("测试客服数据库连接出错: ") + e.what());
        if (!TDBErrorType::IsConnectionLost(e.what())) return false;
    }
    for (int left = kReconnectAttempts; left > 0;) {
        servicelog::LogInfo(Log(), "客服数据库连接断开，准备重新连接...");
        try {
            velto::ReconnectConnection(*CsConn, {nullptr, velto::ReconnectProof::None});
            qryCs->SetSQL(kProbeSql);
            qryCs->Open();
            qryCs->Close();
            servicelog::LogInfo(Log(), "重连客服数据库成功.");
            return true;
        } catch (const std::exception& e) {
            --left;
            servicelog::LogToFile(Log(), std::string("重连客服数据库失败: ") + e.what() + ",还可重连 " +
                                             std::to_string(left) + " 次");
            std::this_thread::sleep_for(kReconnectPause);
        }
    }
    return false;
}

namespace {

const char* ProbeResultText(int32_t state) {
    switch (state) {
    case TableEmpty:
        return "该表没有数据";
    case TableFilled:
        return "该表是完整的";
    default:
        return "该表不存在";
    }
}

}  // namespace

void TAdvanceSetForm::btn2Click() {
    int32_t state;
    {
        ui::SqlWaitCursor wait;
        state = ProbeSendTable(DataSet->SendTable);
    }
    ShowInfo(ProbeResultText(state));
}

void TAdvanceSetForm::btn10Click() {
    int32_t state;
    {
        ui::SqlWaitCursor wait;
        state = ProbeDictTable(DataSet->Dicttable);
    }
    ShowInfo(ProbeResultText(state));
}

void TAdvanceSetForm::btn5Click() { ImportFromButton("tbusinflag", DataSet->Busintable, false); }
void TAdvanceSetForm::btn9Click() { ImportFromButton("tdictionary", DataSet->Dicttable, false); }
void TAdvanceSetForm::btn1Click() { ImportFromButton("tdictionary", DataSet->Dicttable, true); }

void TAdvanceSetForm::ImportFromButton(const char* sourceTable, const std::string& localTable, bool wholeDictionary) {
    bool done = false;
    engine::RefillReport report;
    try {
        ui::SqlWaitCursor wait;
        done = engine::ImportDsTable(Host, *DsConn, sourceTable, *CsConn, localTable, wholeDictionary, false, {},
                                     &report);
    } catch (const std::exception& e) {
        // What the copy lets out would otherwise end the event loop.
        report.Failure = e.what();
    }
    if (!done) {
        ui::ShowMessage("导入失败，原表数据未变。原因是：" + report.Failure, kCaption, ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    ShowInfo(report.RefusedRows ? "导入完毕！其中" + std::to_string(report.RefusedRows) + "条记录未导入，详见日志"
                                : std::string("导入完毕！"));
}

void ShowAdvanceSetForm(THostContext* host, const TDataSetType* record) {
    TAdvanceSetForm form(host, record, PreparationFor::Operator);
    form.ShowModal();
}

}  // namespace windows
