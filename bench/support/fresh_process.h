// Measurements made in a process of their own, so that nothing a benchmark did before
// (its big passes, the pages they touched) shows in the figures: the bench program is
// started anew with "--fresh-process <name> <arguments...>", runs the measurement
// registered under the name and prints its figures as "key value" lines.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

using Figures = std::map<std::string, double>;
using Measurement = std::function<Figures(const std::vector<std::string>& arguments)>;

// Registered before main() runs, as the benchmarks are.
bool RegisterFreshMeasurement(const std::string& name, Measurement measurement);

// Runs the measurement in a new process of this program; raises std::runtime_error when
// the process fails.
Figures MeasureInFreshProcess(const std::string& name, const std::vector<std::string>& arguments);

// For main(): when the arguments ask for a measurement, runs it, prints its figures and
// gives the exit status; otherwise gives -1.
int RunFreshMeasurementIfAsked(int argc, char** argv);

}  // namespace benchsupport

// A main() that runs the benchmarks, or one measurement when started for it.
#define BENCHSUPPORT_MAIN()                                                              \
    int main(int argc, char** argv) {                                                    \
        if (int status = benchsupport::RunFreshMeasurementIfAsked(argc, argv); status >= 0) \
            return status;                                                               \
        benchmark::Initialize(&argc, argv);                                              \
        benchmark::RunSpecifiedBenchmarks();                                             \
        benchmark::Shutdown();                                                           \
        return 0;                                                                        \
    }
