// A library with only some of libvelto's exports, so that the host's handling of the ones
// it lacks can be seen; its window export records its call and logs a red line as a
// failing window would.
#include <cstdint>
#include <memory>
#include <mutex>

#include "velto/host_context.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int calls = 0;
void* lastHandle = nullptr;
THostContext* lastHost = nullptr;
}  // namespace

FIXTURE_EXPORT void ShowSynonymFrm(void* applicationHandle, THostContext* host) {
    ++calls;
    lastHandle = applicationHandle;
    lastHost = host;
    TLockedLogList* list = host->ServiceLog->List;
    std::lock_guard lock(list->Lock);
    list->Items.push_back(std::make_unique<TLogContent>(
        TLogContent{255, "[2012-06-28 09:30:00] 读取同义词配置出错：ORA-00942"}));
}

FIXTURE_EXPORT int32_t GetVeltoCount() { return 42; }
FIXTURE_EXPORT uint8_t VeltoCreateThreadIsRun() { return 1; }

// Calls of ShowSynonymFrm so far, with the arguments of the last one.
FIXTURE_EXPORT int FixtureWindowCalls(void** applicationHandle, THostContext** host) {
    *applicationHandle = lastHandle;
    *host = lastHost;
    return calls;
}
