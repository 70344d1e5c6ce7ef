// Runs the generation thread in a test: a sleeper that records every pause instead of
// waiting, an action at each pause (run in the worker, between passes), and a stop
// request after a given number of pauses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/procedure_registry.h"
#include "engine/velto_create_thread.h"
#include "support/test_host.h"

namespace enginetest {

struct ThreadRun {
    std::vector<int64_t> pauses;
    std::vector<std::string> lines;   // without their stamps
    int32_t sms = 0, wx = 0, records = 0;
    bool useWx = false;
};

using PauseAction = std::function<void(size_t pause, engine::TVeltoCreateThread& thread)>;

class ThreadRunner {
public:
    ThreadRunner(testsupport::TestHost& host, int32_t intervalSeconds);

    // Before the worker starts.
    engine::TVeltoCreateThread& Thread() { return *thread_; }
    // Starts the worker, stops it after stopAfterPauses pauses (never when 0) and waits for
    // its end.
    ThreadRun Run(size_t stopAfterPauses, PauseAction atPause = {});

private:
    testsupport::TestHost& host_;
    std::vector<int64_t> pauses_;
    size_t stopAfter_ = 0;
    PauseAction atPause_;
    std::unique_ptr<engine::TVeltoCreateThread> thread_;
};

// Waits (a bounded time) until the worker's Running is 0.
bool WaitForEnd(const engine::TVeltoCreateThread& thread);

// pkg_sms_ds.createvelto replaced by a body of the test's own while the object lives.
class ScriptedCreateVelto {
public:
    explicit ScriptedCreateVelto(db::ProcedureBody body);
    ~ScriptedCreateVelto();
};

}  // namespace enginetest
