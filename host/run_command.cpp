#include "run_command.h"

#include <csignal>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "log_printer.h"
#include "velto/exports.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

int NonNegative(const std::string& text, const char* option, int fallback) {
    if (text.empty()) return fallback;
    size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || value < 0) throw std::runtime_error(std::string(option) + " needs a whole number of seconds");
    return value;
}

struct Counts {
    int32_t records = 0, sms = 0, wechat = 0;
    bool operator==(const Counts&) const = default;
};

}  // namespace

int RunEngine(HostSession& session, const VeltoLibrary& library, const RunOptions& options) {
    const int seconds = NonNegative(options.seconds, "--seconds", -1);
    const int interval = NonNegative(options.interval, "--interval", 5);
    const auto start = library.Resolve<StartVeltoCreateThreadFn>("StartVeltoCreateThread");
    const auto stop = library.Resolve<StopVeltoCreateThreadFn>("StopVeltoCreateThread");
    const auto release = library.Resolve<FreeVeltoCreateThreadFn>("FreeVeltoCreateThread");
    const auto isRun = library.Resolve<VeltoCreateThreadIsRunFn>("VeltoCreateThreadIsRun");
    const auto recordCount = library.Resolve<GetRecordCountFn>("GetRecordCount");
    const auto smsCount = library.Resolve<GetVeltoCountFn>("GetVeltoCount");
    const auto wechatCount = library.Resolve<GetDsWxCountFn>("GetDsWxCount");
    const auto read = [&] { return Counts{recordCount(), smsCount(), wechatCount()}; };

    std::signal(SIGINT, OnInterrupt);
    start(session.Context(), interval);
    const auto began = std::chrono::steady_clock::now();
    const auto tick = std::chrono::milliseconds(100);
    Counts shown;
    while (!interrupted && isRun() && (seconds < 0 || std::chrono::steady_clock::now() - began < std::chrono::seconds(seconds))) {
        std::this_thread::sleep_for(tick);
        PrintLog(session);
        if (Counts now = read(); !(now == shown)) {
            shown = now;
            std::printf("running: records=%d sms=%d wechat=%d\n", now.records, now.sms, now.wechat);
            std::fflush(stdout);
        }
    }
    std::printf("stopping...\n");
    stop();
    while (isRun()) {
        std::this_thread::sleep_for(tick);
        PrintLog(session);
    }
    const Counts total = read();
    release();
    PrintLog(session);
    std::signal(SIGINT, SIG_DFL);
    std::printf("records=%d sms=%d wechat=%d\n", total.records, total.sms, total.wechat);
    return 0;
}
