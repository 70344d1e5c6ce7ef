/*
 * Runs one stored procedure on a worker thread and passes its rows to the window's thread in
 * batches. The constructor starts Execute, which opens its own connection and receives the result
 * through Columns and Texts; HandOver moves each batch under lock_ to where TakeArrived picks it
 * up. The outcome is published last, through state_. Cancel may come from the window's thread at
 * any moment and works both through a flag and on the open connection.
 */
#include "windows/ds_log_search_thread.h"

#include <exception>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/stored_proc.h"

namespace windows {

namespace {

constexpr int kWhereSize = 4000;
// Rows go to the window at least this often while they come, and in batches of at most
// this many; the first row goes at once.
constexpr auto kHandOverInterval = std::chrono::milliseconds(50);
constexpr size_t kBatchRows = 4096;

// Runs in the constructor before the worker starts, so a host without a connection raises there
// and no thread exists.
std::string HostConnectionString(const THostContext* host) {
    if (!host || !host->DataModule || !host->DataModule->conn)
        throw db::DbError("Missing Connection or ConnectionString");
    return host->DataModule->conn->ConnectionString();
}

}  // namespace

TSearchThread::TSearchThread(THostContext* host, std::string procName, std::string where,
                             std::function<void()> ended)
    : ProcName(std::move(procName)),
      Where(std::move(where)),
      connectionString_(HostConnectionString(host)),
      ended_(std::move(ended)),
      worker_([this] { Execute(); }) {}

TSearchThread::~TSearchThread() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

void TSearchThread::Cancel() {
    // The flag is set before the connection is looked up, while Execute publishes the connection
    // before it reads the flag; whichever thread comes first, one of the two notices the other.
    cancelled_.store(true);
    std::lock_guard guard(lock_);
    if (connection_) connection_->Cancel();
}

TSearchThread::Arrival TSearchThread::TakeArrived() {
    std::lock_guard guard(lock_);
    Arrival arrival;
    if (fields_ && !fieldsTaken_) {
        arrival.fields = *fields_;
        fieldsTaken_ = true;
    }
    arrival.rows = std::move(arrived_);
    arrived_ = ui::GridRows(fields_ ? fields_->size() : 0);
    return arrival;
}

bool TSearchThread::Began() {
    std::lock_guard guard(lock_);
    return fieldsTaken_;
}

void TSearchThread::Execute() {
    try {
        // Made, used and released here, never by the window's thread.
        db::Connection connection(connectionString_);
        connection.Open();
        {
            std::lock_guard guard(lock_);
            connection_ = &connection;
        }
        // Declared after connection and so destroyed before it: Cancel finds either a live
        // connection or null, also when the query throws.
        struct Forget {
            TSearchThread& thread;
            ~Forget() {
                std::lock_guard guard(thread.lock_);
                thread.connection_ = nullptr;
            }
        } forget{*this};
        if (cancelled_.load()) throw db::DbError("The search was cancelled");
        db::StoredProc proc(&connection);
        proc.SetProcedureName(ProcName);
        proc.ClearParameters();
        proc.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, kWhereSize, Where);
        proc.OpenInto(*this);
        // Rows still below both limits in Texts go now, before State reads 2.
        HandOver();
    } catch (const std::exception& e) {
        errorText_ = e.what();
        state_.store(kFailed, std::memory_order_release);
        if (ended_) ended_();
        return;
    }
    state_.store(kDone, std::memory_order_release);
    if (ended_) ended_();
}

void TSearchThread::Columns(const std::vector<std::string>& names) {
    // batch_ is the worker's own and needs no lock; fields_ and arrived_ are read by TakeArrived
    // and do.
    batch_ = ui::GridRows(names.size());
    std::lock_guard guard(lock_);
    fields_ = names;
    arrived_ = ui::GridRows(names.size());
}

// Each value comes as the text the grid shows: a text as it is, a number in its shortest
// decimal form, null as the empty text.
void TSearchThread::Texts(const std::vector<std::string_view>& texts) {
    if (cancelled_.load()) throw db::DbError("The search was cancelled");
    batch_.Add(texts);
    const auto now = std::chrono::steady_clock::now();
    if (batch_.Count() >= kBatchRows || now - handedOver_ >= kHandOverInterval) {
        HandOver();
        handedOver_ = now;
    }
}

void TSearchThread::HandOver() {
    if (batch_.Count() == 0) return;
    std::lock_guard guard(lock_);
    arrived_.Append(std::move(batch_));
}

}  // namespace windows
