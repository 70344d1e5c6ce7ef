/*
 * Registers one benchmark function per engine and asks whether the engine can run only when the
 * benchmark starts, so an unavailable engine is still listed.
 */
#include "support/engine_benchmarks.h"

namespace benchsupport {

bool RegisterOnEngines(const std::string& name, EngineBenchmark run, bool manualTime) {
    for (const dbtest::Engine& engine : dbtest::Engines()) {
        // The lambda keeps a reference to the engine, so what Engines() gives must live until the
        // benchmarks have run.
        benchmark::internal::Benchmark* registered =
            benchmark::RegisterBenchmark((name + "/" + engine.name).c_str(), [run, &engine](benchmark::State& state) {
                if (std::string reason = engine.unavailableReason(); !reason.empty()) {
                    state.SkipWithError(reason.c_str());
                    return;
                }
                run(state, engine);
            });
        registered->Iterations(1)->Unit(benchmark::kSecond);
        if (manualTime) registered->UseManualTime();
    }
    return true;
}

}  // namespace benchsupport
