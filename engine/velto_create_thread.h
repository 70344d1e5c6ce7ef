// TVeltoCreateThread: the generation thread. Once started it works in passes until it is
// asked to stop: copy the new direct-sales records (database mode), call
// pkg_sms_ds.createvelto for the registered templates and add up the counts it returns.
// It works on connections of its own and reports through the host's logger only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/host_connection_string.h"
#include "velto/host_context.h"

namespace db {
class Connection;
class Query;
class StoredProc;
}  // namespace db

namespace engine {

// A pause of the worker, in milliseconds; a stop request does not cut it short.
using Sleeper = std::function<void(int64_t milliseconds)>;
void SleepFor(int64_t milliseconds);

class TVeltoCreateThread {
public:
    struct Options {
        Sleeper sleeper = SleepFor;
        // The worker waits for Start() instead of starting at the end of construction.
        bool createSuspended = false;
    };

    // Makes the connections, reads SegmentDBPwd on the host's connection and the
    // direct-sales connection string from DSDataSet.ini, then starts the worker. Errors
    // reach the caller, and then no worker runs.
    TVeltoCreateThread(THostContext* host, int32_t intervalSeconds);
    TVeltoCreateThread(THostContext* host, int32_t intervalSeconds, Options options);
    // Waits for the worker's end.
    ~TVeltoCreateThread();
    TVeltoCreateThread(const TVeltoCreateThread&) = delete;
    TVeltoCreateThread& operator=(const TVeltoCreateThread&) = delete;

    void Start();
    // The stop request, read by the worker before each pass.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // The end of a process that abandons a worker still running: it is left to run.
    void Abandon();

    THostContext* const Host;
    // Written only by the worker; read whole by any thread.
    std::atomic<int32_t> SmsCount{0};
    std::atomic<int32_t> WxCount{0};
    std::atomic<bool> UseWx{false};
    std::atomic<int32_t> RecordCount{0};
    std::atomic<uint8_t> Running{1};

    // The worker's platform connection (the connection the passes run on).
    db::Connection& PlatformConnection() const { return *KfConnection; }
    int64_t IntervalMilliseconds() const { return IntervalMs; }

private:
    void Execute();
    // Start-up and passes; returns on an early end.
    void Work(std::unique_ptr<db::Query>& startupQuery);
    void Pass(const std::string& interfaceTable);
    void LogRefusals();
    void ReportSerialMargin();
    void Recover(const std::string& message);
    void RebuildConnection();
    void Reconnect();

    std::string RegisteredTasks;
    std::unique_ptr<db::Connection> KfConnection;
    std::unique_ptr<db::Query> Query;
    std::unique_ptr<db::StoredProc> Proc;
    std::unique_ptr<db::Connection> DsConnection;
    // 64 bits: an interval of up to 2^31 - 1 seconds is still a whole number of milliseconds.
    int64_t IntervalMs = 0;

    HostConnectionString hostConnectionString_;
    Sleeper sleep_;
    std::atomic<bool> terminated_{false};
    std::thread worker_;
};

}  // namespace engine
