#include "engine/velto_create_thread.h"

#include <algorithm>
#include <chrono>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/stored_proc.h"
#include "engine/ds_column_probe.h"
#include "engine/ds_table_copy.h"
#include "schema/ds_serial_watermark.h"
#include "shared/config/data_set_cfg.h"
#include "shared/config/encrypt.h"
#include "shared/connection/db_error_type.h"
#include "shared/connection/reconnect.h"
#include "shared/log/service_log.h"
#include "shared/parameters/db_mgr.h"
#include "shared/text/text_trim.h"

namespace engine {

namespace {

constexpr int64_t kFailurePauseMs = 4000;
constexpr char kProcedureName[] = "pkg_sms_ds.createvelto";

std::string MessageOf(const std::exception& e) { return e.what(); }

// The sum as the 32-bit counter holds it: modulo 2^32.
int32_t Wrapped(int32_t total, const db::Value& count) {
    return int32_t(uint32_t(uint64_t(int64_t(total)) + uint64_t(count.AsInteger())));
}

void Add(std::atomic<int32_t>& counter, const db::Value& count) { counter.store(Wrapped(counter.load(), count)); }

// The template numbers, each read and written back as an integer.
std::string IntegerList(const std::string& registeredTasks) {
    std::string list;
    size_t from = 0;
    while (from <= registeredTasks.size()) {
        size_t comma = std::min(registeredTasks.find(',', from), registeredTasks.size());
        list += (list.empty() ? "" : ",") + std::to_string(db::Value(registeredTasks.substr(from, comma - from)).AsInteger());
        from = comma + 1;
    }
    return list;
}

// The direct-sales connection string of DSDataSet.ini, unscrambled when it is held scrambled.
std::string DsConnectionString(THostContext* host) {
    std::string segmentPassword;
    TDBMgr::GetSmsParameter(*host->DataModule->conn, "SegmentDBPwd", "0", segmentPassword);
    const bool ciphered = segmentPassword == "1";
    TDataSetCfg config(ciphered, host->ServiceLog);
    return ciphered ? TEncrypt::Crypt(config.Data->Connstr) : velto::TrimBlanksAndControls(config.Data->Connstr);
}

}  // namespace

void SleepFor(int64_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

TVeltoCreateThread::TVeltoCreateThread(THostContext* host, int32_t intervalSeconds)
    : TVeltoCreateThread(host, intervalSeconds, Options()) {}

TVeltoCreateThread::TVeltoCreateThread(THostContext* host, int32_t intervalSeconds, Options options)
    : Host(host), hostConnectionString_(host), sleep_(std::move(options.sleeper)) {
    if (!host || !host->DataModule || !host->DataModule->conn) throw db::DbError("没有可用的客服数据库连接");
    KfConnection = std::make_unique<db::Connection>(hostConnectionString_.Current());
    Query = std::make_unique<db::Query>(KfConnection.get());
    Proc = std::make_unique<db::StoredProc>(KfConnection.get());
    Proc->SetProcedureName(kProcedureName);
    IntervalMs = int64_t(std::max(intervalSeconds, 0)) * 1000;
    DsConnection = std::make_unique<db::Connection>(DsConnectionString(host));
    if (!options.createSuspended) Start();
}

TVeltoCreateThread::~TVeltoCreateThread() {
    if (worker_.joinable()) worker_.join();
    Proc.reset();
    Query.reset();
    KfConnection.reset();
    DsConnection.reset();
}

void TVeltoCreateThread::Start() {
    if (!worker_.joinable()) worker_ = std::thread(&TVeltoCreateThread::Execute, this);
}

void TVeltoCreateThread::Abandon() {
    Terminate();
    if (worker_.joinable()) worker_.detach();
}

void TVeltoCreateThread::Execute() {
    // Running falls to 0 on every way out, whatever the last line does.
    struct EndOfWork {
        std::atomic<uint8_t>& running;
        ~EndOfWork() { running = 0; }
    } end{Running};
    if (Terminated()) return;
    std::unique_ptr<db::Query> startupQuery;
    try {
        Work(startupQuery);
    } catch (...) {
        // Nothing leaves the worker; the end below is reached all the same.
    }
    try {
        startupQuery.reset();
        servicelog::LogInfo(Host->ServiceLog, "[直销任务]处理线程退出");
    } catch (...) {
    }
}

void TVeltoCreateThread::Work(std::unique_ptr<db::Query>& startupQuery) {
    TServiceLog* log = Host->ServiceLog;
    servicelog::LogInfo(log, "[直销任务]处理线程开始运行...");
    try {
        KfConnection->Close();
        KfConnection->Open();
    } catch (const std::exception& e) {
        servicelog::LogAlert(log, "[直销任务]连接客服数据库失败: " + MessageOf(e));
        return;
    }

    RegisteredTasks.clear();
    try {
        Query->Close();
        Query->SetSQL("select l_smsid from tsms_taskds");
        Query->Open();
        for (Query->First(); !Query->Eof(); Query->Next()) {
            if (!velto::TrimBlanksAndControls(RegisteredTasks).empty()) RegisteredTasks += ",";
            RegisteredTasks += Query->FieldByName("l_smsid").AsString();
        }
    } catch (const std::exception& e) {
        servicelog::LogAlert(log, "[直销任务]获取注册模板出错: " + MessageOf(e));
        return;
    }
    if (velto::TrimBlanksAndControls(RegisteredTasks).empty()) return;

    std::string interfaceTable;
    startupQuery = std::make_unique<db::Query>(KfConnection.get());
    try {
        startupQuery->SetSQL(
            "select trim(c_synonym_name) as synonym_name from tsms_synonym  where l_serialno = 2 and c_type = '3'");
        startupQuery->Open();
        if (!startupQuery->Eof()) interfaceTable = startupQuery->FieldByName("synonym_name").AsString();
    } catch (const std::exception& e) {
        interfaceTable.clear();
        servicelog::LogInfo(log, "获取直销配置的接口表表名出错，原因：" + MessageOf(e));
    }
    try {
        startupQuery->Close();
        startupQuery->SetSQL(
            "select count(1) as c_count from tsms_taskds t where t.c_isuse = '1' and instr(t.c_mediatype,'1,') > 0 "
            "and l_smsid  in (" + IntegerList(RegisteredTasks) + ")");
        startupQuery->Open();
        UseWx = startupQuery->FieldByName("c_count").AsInteger() > 0;
    } catch (const std::exception& e) {
        servicelog::LogInfo(log, "获取是否有使用直销微信模板，原因：" + MessageOf(e));
    }
    if (!interfaceTable.empty()) {
        CheckDsSendColumns(Host, *DsConnection);
        ReportSerialMargin();
    }

    while (!Terminated()) {
        try {
            Pass(interfaceTable);
        } catch (const std::exception& e) {
            Recover(MessageOf(e));
        } catch (...) {
            Recover("未知错误");
        }
    }
}

// A margin that is no whole number of minutes falls back to the default: said once.
void TVeltoCreateThread::ReportSerialMargin() {
    try {
        const schema::SerialMargin margin = schema::ReadSerialMargin(*KfConnection);
        if (margin.refused)
            servicelog::LogAlert(Host->ServiceLog, std::string("[直销任务]参数") + schema::kSettledSerialMarginItem + "的值“" +
                                                       *margin.refused + "”不是整数分钟数，按默认的" +
                                                       std::to_string(schema::kDefaultSerialMarginMinutes) + "分钟处理");
    } catch (const std::exception&) {
        // The passes meet the same failure and recover from it.
    }
}

void TVeltoCreateThread::Pass(const std::string& interfaceTable) {
    if (!interfaceTable.empty()) {
        // A question the start-up could not ask is asked again before every copy.
        if (!DsSendColumnsKnown()) RetryDsSendColumns(Host, *DsConnection);
        ImportDsTable(Host, *DsConnection, "TSMSSEND", *KfConnection, interfaceTable, false, true,
                      [this] { return Terminated(); });
    }

    using db::ParamDirection;
    using db::ParamType;
    Proc->Close();
    Proc->ClearParameters();
    Proc->CreateParameter("p_user", ParamType::String, ParamDirection::Input, 80, Host->OperatorInfo ? Host->OperatorInfo->UserCode : "");
    Proc->CreateParameter("p_registeddstask", ParamType::String, ParamDirection::Input, 4000, RegisteredTasks);
    Proc->CreateParameter("p_dsrecordcount", ParamType::Integer, ParamDirection::Output, 100, 0);
    Proc->CreateParameter("p_smscount", ParamType::Integer, ParamDirection::Output, 100, 0);
    Proc->CreateParameter("p_result", ParamType::Integer, ParamDirection::Output, 100, -1);
    Proc->CreateParameter("p_wxdsrecordcount", ParamType::Integer, ParamDirection::Output, 100, 0);
    Proc->CreateParameter("p_wxsmscount", ParamType::Integer, ParamDirection::Output, 100, 0);
    Proc->CreateParameter("p_wxresult", ParamType::Integer, ParamDirection::Output, 100, -1);
    Proc->CreateParameter("p_errorinfo", ParamType::String, ParamDirection::Output, 4000, "");
    Proc->Execute();
    LogRefusals();

    // A null result is no 0: only a returned 0 reports a configuration error.
    const auto isZero = [this](const char* name) {
        const db::Value& value = Proc->ParamValue(name);
        return !value.IsNull() && value.AsInteger() == 0;
    };
    if (isZero("p_result") || isZero("p_wxresult")) {
        servicelog::LogAlert(Host->ServiceLog, "[直销任务]同义词配置有误");
        sleep_(kFailurePauseMs);
        return;
    }
    Add(RecordCount, Proc->ParamValue("p_dsrecordcount"));
    Add(SmsCount, Proc->ParamValue("p_smscount"));
    Add(WxCount, Proc->ParamValue("p_wxsmscount"));
    sleep_(IntervalMs);
}

// The procedure's line for each message it refused (a record it could not generate).
void TVeltoCreateThread::LogRefusals() {
    const db::Value& refusals = Proc->ParamValue("p_errorinfo");
    if (refusals.IsNull()) return;
    const std::string text = refusals.AsString();
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) servicelog::LogAlert(Host->ServiceLog, "[直销任务]" + text.substr(from, end - from));
        from = end + 1;
    }
}

void TVeltoCreateThread::Recover(const std::string& message) {
    servicelog::LogAlert(Host->ServiceLog, "[直销任务]处理线程遇到错误：" + message);
    sleep_(kFailurePauseMs);
    if (message.find("ORA-00942") != std::string::npos) RebuildConnection();
    if (TDBErrorType::IsConnectionLost(message)) Reconnect();
}

// The new connection is made and attached first, so a failure leaves the old one in place.
void TVeltoCreateThread::RebuildConnection() {
    TServiceLog* log = Host->ServiceLog;
    try {
        auto fresh = std::make_unique<db::Connection>(hostConnectionString_.Current());
        Query->Close();
        Query->SetConnection(fresh.get());
        Proc->Close();
        Proc->SetConnection(fresh.get());
        KfConnection.swap(fresh);
        fresh->Close();
    } catch (const std::exception& e) {
        servicelog::LogAlert(log, "[直销任务]重新创建数据库连接出错：" + MessageOf(e));
    }
    try {
        KfConnection->Close();
        KfConnection->Open();
    } catch (const std::exception& e) {
        servicelog::LogAlert(log, "[直销任务]重新连接数据库出错：" + MessageOf(e));
    }
}

void TVeltoCreateThread::Reconnect() {
    servicelog::LogInfo(Host->ServiceLog, "[直销任务]客服数据库连接断开，准备重新连接...");
    try {
        // The host's current string becomes the real one of the idiom.
        KfConnection->Close();
        KfConnection->SetConnectionString(hostConnectionString_.Current());
        Query->Close();
        velto::ReconnectConnection(*KfConnection);
        servicelog::LogInfo(Host->ServiceLog, "[直销任务]重新连接客服数据库成功");
    } catch (const std::exception&) {
        // Dropped without a line; the next pass shows whether the connection is back.
    }
}

}  // namespace engine
