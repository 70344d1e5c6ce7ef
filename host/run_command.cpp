#include "run_command.h"

#include <csignal>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "log_printer.h"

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

}  // namespace

int RunSeconds(const RunOptions& options) { return NonNegative(options.seconds, "--seconds", -1); }

int IntervalSeconds(const RunOptions& options) { return NonNegative(options.interval, "--interval", 5); }

void PrintCounts(const EngineCounts& counts) {
    std::printf("records=%d sms=%d wechat=%d\n", counts.records, counts.sms, counts.wechat);
}

int RunEngine(HostSession& session, const VeltoLibrary& library, const RunOptions& options) {
    const int seconds = RunSeconds(options);
    EngineDriver engine(library, session.Context(), IntervalSeconds(options));
    if (!engine.Usable()) throw std::runtime_error("the library lacks the engine's exports");

    std::signal(SIGINT, OnInterrupt);
    engine.Start();
    const auto began = std::chrono::steady_clock::now();
    EngineCounts shown;
    while (!interrupted && engine.Running() && (seconds < 0 || std::chrono::steady_clock::now() - began < std::chrono::seconds(seconds))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(EngineDriver::kPollMs));
        PrintLog(session);
        if (EngineCounts now = engine.Read(); now != shown) {
            shown = now;
            std::printf("running: records=%d sms=%d wechat=%d\n", now.records, now.sms, now.wechat);
            std::fflush(stdout);
        }
    }
    std::printf("stopping...\n");
    engine.StopAndWait([&] { PrintLog(session); });
    const EngineCounts total = engine.Read();
    engine.FreeIfEnded();
    PrintLog(session);
    std::signal(SIGINT, SIG_DFL);
    PrintCounts(total);
    return 0;
}
