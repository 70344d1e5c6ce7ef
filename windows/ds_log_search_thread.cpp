#include "windows/ds_log_search_thread.h"

#include <exception>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/stored_proc.h"

namespace windows {

namespace {

constexpr int kWhereSize = 4000;

std::string HostConnectionString(const THostContext* host) {
    if (!host || !host->DataModule || !host->DataModule->conn)
        throw db::DbError("Missing Connection or ConnectionString");
    return host->DataModule->conn->ConnectionString();
}

}  // namespace

TSearchThread::TSearchThread(THostContext* host, std::string procName, std::string where)
    : ProcName(std::move(procName)),
      Where(std::move(where)),
      connectionString_(HostConnectionString(host)),
      worker_([this] { Execute(); }) {}

TSearchThread::~TSearchThread() {
    if (worker_.joinable()) worker_.join();
}

void TSearchThread::Execute() {
    try {
        // Made, used and released here, never by the window's thread.
        db::Connection connection(connectionString_);
        connection.Open();
        db::StoredProc proc(&connection);
        proc.SetProcedureName(ProcName);
        proc.ClearParameters();
        proc.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, kWhereSize, Where);
        proc.Open();
        rows_ = proc.AllRows();
    } catch (const std::exception& e) {
        errorText_ = e.what();
        state_.store(kFailed, std::memory_order_release);
        return;
    }
    state_.store(kDone, std::memory_order_release);
}

}  // namespace windows
