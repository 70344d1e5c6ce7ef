// One run of one query procedure of the generation query window in a worker thread of its
// own, on a connection of its own made from a copy of the host connection's string. The
// window polls State and takes the rows over once it reads 2.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "db/rows.h"
#include "velto/host_context.h"

namespace windows {

class TSearchThread {
public:
    static constexpr uint8_t kRunning = 1;
    static constexpr uint8_t kDone = 2;
    static constexpr uint8_t kFailed = 3;

    // Copies the host connection's string (raises DbError when the host has no connection)
    // and starts the worker.
    TSearchThread(THostContext* host, std::string procName, std::string where);
    // Waits for the worker to end.
    ~TSearchThread();
    TSearchThread(const TSearchThread&) = delete;
    TSearchThread& operator=(const TSearchThread&) = delete;

    // Read with acquire order: Rows or ErrorText are complete once it is 2 or 3.
    uint8_t State() const { return state_.load(std::memory_order_acquire); }
    // Only after State has read 2.
    db::Rows TakeRows() { return std::move(rows_); }
    // Only after State has read 3.
    const std::string& ErrorText() const { return errorText_; }

    const std::string ProcName;
    const std::string Where;

private:
    void Execute();

    std::string connectionString_;
    db::Rows rows_;
    std::string errorText_;
    std::atomic<uint8_t> state_{kRunning};
    std::thread worker_;
};

}  // namespace windows
