// One run of one query procedure of the generation query window in a worker thread of its
// own, on a connection of its own made from a copy of the host connection's string. The
// worker turns each row into its texts as it reads it and hands them over in batches; the
// window's timer takes what has arrived, so that the grid fills while the query runs and
// no row is ever held twice. State reads 2 once the last row has been handed over.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "db/rows.h"
#include "ui/grid_rows.h"
#include "velto/host_context.h"

namespace db { class Connection; }

namespace windows {

class TSearchThread : private db::TextRowReceiver {
public:
    static constexpr uint8_t kRunning = 1;
    static constexpr uint8_t kDone = 2;
    static constexpr uint8_t kFailed = 3;

    // Copies the host connection's string (raises DbError when the host has no connection)
    // and starts the worker; `ended` is called in the worker once State reads 2 or 3.
    TSearchThread(THostContext* host, std::string procName, std::string where, std::function<void()> ended = {});
    // Ends the query when it still runs and waits for the worker; the rows not taken go.
    ~TSearchThread() override;
    TSearchThread(const TSearchThread&) = delete;
    TSearchThread& operator=(const TSearchThread&) = delete;

    // Read with acquire order: every row has been handed over, or ErrorText is complete,
    // once it is 2 or 3.
    uint8_t State() const { return state_.load(std::memory_order_acquire); }
    // What has arrived since the last call: the field names with the first call after the
    // query has opened, and the rows.
    struct Arrival {
        std::optional<std::vector<std::string>> fields;
        ui::GridRows rows;
    };
    Arrival TakeArrived();
    // Whether TakeArrived has given the field names: a grid then shows this query's rows.
    bool Began();
    // Only after State has read 3.
    const std::string& ErrorText() const { return errorText_; }
    // From the window's thread: the query ends within moments, failing.
    void Cancel();

    const std::string ProcName;
    const std::string Where;

private:
    void Execute();
    void Columns(const std::vector<std::string>& names) override;
    void Texts(const std::vector<std::string_view>& texts) override;
    // Hands the rows converted so far over to the window.
    void HandOver();

    std::string connectionString_;
    std::function<void()> ended_;
    std::string errorText_;
    std::atomic<uint8_t> state_{kRunning};
    std::atomic<bool> cancelled_{false};

    // The worker's own: the batch it fills, and when it last handed rows over.
    ui::GridRows batch_;
    std::chrono::steady_clock::time_point handedOver_{};

    // Shared with the window's thread.
    std::mutex lock_;
    db::Connection* connection_ = nullptr;   // while the query may run
    std::optional<std::vector<std::string>> fields_;
    bool fieldsTaken_ = false;
    ui::GridRows arrived_;

    std::thread worker_;
};

}  // namespace windows
