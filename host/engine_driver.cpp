#include "engine_driver.h"

#include <chrono>
#include <thread>

#include "velto_library.h"

EngineDriver::EngineDriver(const VeltoLibrary& library, THostContext* host, int intervalSeconds)
    : host_(host),
      intervalSeconds_(intervalSeconds),
      start_(library.Find<StartVeltoCreateThreadFn>("StartVeltoCreateThread")),
      stop_(library.Find<StopVeltoCreateThreadFn>("StopVeltoCreateThread")),
      free_(library.Find<FreeVeltoCreateThreadFn>("FreeVeltoCreateThread")),
      isRun_(library.Find<VeltoCreateThreadIsRunFn>("VeltoCreateThreadIsRun")),
      recordCount_(library.Find<GetRecordCountFn>("GetRecordCount")),
      smsCount_(library.Find<GetVeltoCountFn>("GetVeltoCount")),
      wechatCount_(library.Find<GetDsWxCountFn>("GetDsWxCount")) {}

EngineDriver::~EngineDriver() {
    if (!hasThread_) return;
    StopAndWait({});
    FreeIfEnded();
}

bool EngineDriver::Usable() const {
    return start_ && stop_ && free_ && isRun_ && recordCount_ && smsCount_ && wechatCount_;
}

void EngineDriver::Start() {
    if (hasThread_ || !Usable()) return;
    start_(host_, intervalSeconds_);
    hasThread_ = true;
    stopRequested_ = false;
}

void EngineDriver::RequestStop() {
    if (!hasThread_) return;
    stop_();
    stopRequested_ = true;
}

bool EngineDriver::Running() const { return isRun_() != 0; }

void EngineDriver::FreeIfEnded() {
    if (!hasThread_ || Running()) return;
    free_();
    hasThread_ = false;
    stopRequested_ = false;
}

void EngineDriver::StopAndWait(const std::function<void()>& whilePolling) {
    RequestStop();
    while (Running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        if (whilePolling) whilePolling();
    }
}

EngineCounts EngineDriver::Read() const { return {recordCount_(), smsCount_(), wechatCount_()}; }
