// A figure measured side by side with its anchor in several rounds: each round's ratio
// (ours over the anchor's, higher is better), reported as the counters "ratio" (the
// median) and "ratio_min".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchsupport {

// Wall-clock seconds the work takes.
double Seconds(const std::function<void()>& work);

double Median(std::vector<double> values);
double Minimum(const std::vector<double>& values);

// ratio, ratio_min, and each named series' median under its name.
void ReportRounds(benchmark::State& state, const std::vector<double>& ratios,
                  const std::vector<std::pair<std::string, std::vector<double>>>& series = {});

}  // namespace benchsupport
