#include "engine/engine_exports.h"

#include <atomic>
#include <exception>

#include "engine/library_pin.h"
#include "engine/velto_create_thread.h"
#include "shared/log/service_log.h"

namespace engine {

namespace {

// The one thread object. At the end of the process (or an unload) a worker that still runs
// is asked to stop and left to run out; one that has ended is freed.
struct ThreadReference {
    TVeltoCreateThread* thread = nullptr;
    ~ThreadReference() {
        if (!thread) return;
        if (thread->Running)
            thread->Abandon();
        else
            delete thread;
    }
};

ThreadReference reference;
std::atomic<int32_t> cachedSmsCount{0};
std::atomic<int32_t> cachedWxCount{0};
std::atomic<bool> cachedUseWx{false};
std::atomic<int32_t> cachedRecordCount{0};

}  // namespace

void StartVeltoCreateThread(THostContext* host, int32_t intervalSeconds) {
    if (reference.thread) return;
    cachedSmsCount = 0;
    cachedWxCount = 0;
    cachedUseWx = false;
    cachedRecordCount = 0;
    try {
        KeepLibraryLoaded();
        reference.thread = new TVeltoCreateThread(host, intervalSeconds);
    } catch (const std::exception& e) {
        if (host) servicelog::LogAlert(host->ServiceLog, std::string("[直销任务]创建处理线程失败：") + e.what());
    }
}

void StopVeltoCreateThread() {
    if (reference.thread) reference.thread->Terminate();
}

void FreeVeltoCreateThread() {
    if (!reference.thread || VeltoCreateThreadIsRun()) return;
    delete reference.thread;
    reference.thread = nullptr;
}

bool VeltoCreateThreadIsRun() { return reference.thread && reference.thread->Running == 1; }

int32_t GetVeltoCount() {
    if (reference.thread) cachedSmsCount = reference.thread->SmsCount.load();
    return cachedSmsCount;
}

int32_t GetDsWxCount() {
    if (reference.thread) cachedWxCount = reference.thread->WxCount.load();
    return cachedWxCount;
}

bool IsUseWx() {
    if (reference.thread) cachedUseWx = reference.thread->UseWx.load();
    return cachedUseWx;
}

int32_t GetRecordCount() {
    if (reference.thread) cachedRecordCount = reference.thread->RecordCount.load();
    return cachedRecordCount;
}

}  // namespace engine
