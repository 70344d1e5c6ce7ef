/*
 * Reads memory sizes and another process's CPU time from /proc, and this process's own CPU time
 * from a clock.
 */
#include "support/process_usage.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace benchsupport {

namespace {

long StatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a key from matching a longer name. In "VmRSS:   5124 kB" the number parser
    // skips the blanks and stops at the unit, giving 5124; a key that is not found gives 0.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return 0;
}

}  // namespace

long ResidentKilobytes() { return StatusKilobytes("VmRSS"); }

long PeakResidentKilobytes() { return StatusKilobytes("VmHWM"); }

double ProcessCpuSeconds() {
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

// The first figure of schedstat: nanoseconds run on a CPU.
double OtherProcessCpuSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long nanoseconds = -1;
    if (!(schedstat >> nanoseconds)) return -1;
    return double(nanoseconds) / 1e9;
}

}  // namespace benchsupport
