// A benchmark registered once per database engine as "<name>/<engine>", run once (its
// rounds are its own), skipped with the reason where the engine cannot run here.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

#include "db/engines.h"

namespace benchsupport {

using EngineBenchmark = void (*)(benchmark::State& state, const dbtest::Engine& engine);

// manualTime: the benchmark sets each iteration's time itself.
bool RegisterOnEngines(const std::string& name, EngineBenchmark run, bool manualTime = false);

}  // namespace benchsupport
