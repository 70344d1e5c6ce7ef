// The generation engine as the host drives it through the library's exports, in the
// calling order they require: start with the host context and the interval; stop request;
// poll until the worker has ended; free. The host context stays alive until the free, so a
// driver that goes away with a thread object stops and frees it first.
#pragma once

#include <cstdint>
#include <functional>

#include "velto/exports.h"

class VeltoLibrary;

struct EngineCounts {
    int32_t records = 0, sms = 0, wechat = 0;
    bool operator==(const EngineCounts&) const = default;
};

class EngineDriver {
public:
    EngineDriver(const VeltoLibrary& library, THostContext* host, int intervalSeconds);
    ~EngineDriver();
    EngineDriver(const EngineDriver&) = delete;
    EngineDriver& operator=(const EngineDriver&) = delete;

    // False when the library lacks one of the engine's exports; nothing else may be called then.
    bool Usable() const;

    void Start();
    void RequestStop();
    bool Running() const;
    // A thread object exists: started and not yet freed.
    bool HasThread() const { return hasThread_; }
    bool StopRequested() const { return stopRequested_; }
    // Frees the thread object once its worker has ended, asked to or by itself.
    void FreeIfEnded();
    // Stop request, then polls every tick until the worker has ended, calling whilePolling.
    void StopAndWait(const std::function<void()>& whilePolling);

    EngineCounts Read() const;

    static constexpr int kPollMs = 100;

private:
    THostContext* host_;
    int intervalSeconds_;
    StartVeltoCreateThreadFn start_;
    StopVeltoCreateThreadFn stop_;
    FreeVeltoCreateThreadFn free_;
    VeltoCreateThreadIsRunFn isRun_;
    GetRecordCountFn recordCount_;
    GetVeltoCountFn smsCount_;
    GetDsWxCountFn wechatCount_;
    bool hasThread_ = false;
    bool stopRequested_ = false;
};
