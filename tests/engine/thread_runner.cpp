/*
 * Drives a generation thread through a whole run without real waiting. The constructor builds the
 * thread suspended, with a sleeper that only notes each pause; Run starts it, waits for Running to
 * drop and gathers counters, pauses and log lines into one result. The sleeper uses stopAfter_ and
 * atPause_, so Run sets both before Start. A Run that ends normally destroys the thread, so a
 * runner serves one run.
 */
#include "thread_runner.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "schema/create_velto.h"
#include "schema/pkg_sms_ds.h"

namespace enginetest {

ThreadRunner::ThreadRunner(testsupport::TestHost& host, int32_t intervalSeconds) : host_(host) {
    engine::TVeltoCreateThread::Options options;
    options.createSuspended = true;
    options.sleeper = [this](int64_t ms) {
        // Noted before the action runs, so the first pause reaches it as index 0.
        pauses_.push_back(ms);
        if (atPause_) atPause_(pauses_.size() - 1, *thread_);
        // With a stop count of 2 the second pause calls Terminate; a count of 0 never does.
        if (stopAfter_ && pauses_.size() >= stopAfter_) thread_->Terminate();
    };
    thread_ = std::make_unique<engine::TVeltoCreateThread>(host.Context(), intervalSeconds, options);
}

ThreadRun ThreadRunner::Run(size_t stopAfterPauses, PauseAction atPause) {
    stopAfter_ = stopAfterPauses;
    atPause_ = std::move(atPause);
    thread_->Start();
    ThreadRun run;
    if (!WaitForEnd(*thread_)) {
        thread_->Terminate();
        return run;
    }
    // The counters must be read before the reset below destroys the thread.
    run.sms = thread_->SmsCount;
    run.wx = thread_->WxCount;
    run.records = thread_->RecordCount;
    run.useWx = thread_->UseWx;
    thread_.reset();
    run.pauses = pauses_;
    run.lines = testsupport::TakeLogLines(host_);
    return run;
}

bool WaitForEnd(const engine::TVeltoCreateThread& thread) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (thread.Running) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the worker did not end";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ScriptedCreateVelto::ScriptedCreateVelto(db::ProcedureBody body) {
    db::ProcedureRegistry::Instance().RegisterProcedure(schema::kSmsDsPackage, "createvelto",
                                                        schema::CreateVeltoParameters(), std::move(body));
}

ScriptedCreateVelto::~ScriptedCreateVelto() { schema::RegisterCreateVelto(); }

}  // namespace enginetest
