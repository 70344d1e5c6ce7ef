// The engine's module state and the exported operations on it: one generation thread
// object at most, and the counts last read from it. Called from one host thread at a time.
#pragma once

#include <cstdint>

#include "velto/host_context.h"

namespace engine {

// Does nothing while a thread object exists; a failed construction is logged and leaves
// no thread object.
void StartVeltoCreateThread(THostContext* host, int32_t intervalSeconds);
void StopVeltoCreateThread();
// Frees the thread object only when its worker has ended.
void FreeVeltoCreateThread();
bool VeltoCreateThreadIsRun();
int32_t GetVeltoCount();
int32_t GetDsWxCount();
bool IsUseWx();
int32_t GetRecordCount();

}  // namespace engine
