/*
 * Times a piece of work and reduces the rounds of a benchmark to medians and one minimum.
 */
#include "support/side_by_side.h"

#include <algorithm>
#include <chrono>

namespace benchsupport {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because it sorts. With an even count the two middle values are averaged: 4, 1, 3, 2
// gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

void ReportRounds(benchmark::State& state, const std::vector<double>& ratios,
                  const std::vector<std::pair<std::string, std::vector<double>>>& series) {
    // With no rounds both counters are 0.
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = Minimum(ratios);
    for (const auto& [name, values] : series) state.counters[name] = Median(values);
}

}  // namespace benchsupport
