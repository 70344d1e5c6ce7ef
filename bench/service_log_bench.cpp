// The service log beside the plain limit of a logged line: a loop that, per line, reads the
// clock, formats the stamp and converts the text to GBK outside a mutex, then makes one
// write() under it. The loop reads the log's own clock and stamp, so that the two differ
// only in what they do while holding the lock. Both run in turns with one and with eight
// writing threads; the counter "ratio" is the log's line rate over the plain loop's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/log/service_log.h"
#include "shared/log/service_log_clock.h"
#include "shared/text/gbk.h"
#include "support/temp_dir.h"
#include "velto/host_context.h"

namespace {

const std::string kMessage = "[直销任务]生成短信完成,处理记录数:128,短信数:256,微信数:0";
constexpr int kLinesPerThread = 5000;

// Both sides start from an empty file at its start.
void Empty(int fd) {
    if (fd < 0) return;
    ::lseek(fd, 0, SEEK_SET);
    if (::ftruncate(fd, 0) != 0) std::abort();
}

off_t Size(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

// A daily log as a host sets it up; the first line opens its file.
struct Logger {
    Logger() {
        file.Dir = dir.str();
        file.Daily = true;
        file.KeepCurrentName = true;
        log.List = &list;
        log.Lock = &lock;
        log.LogFile = &file;
    }
    ~Logger() {
        if (file.Handle >= 0) ::close(file.Handle);
    }
    void Line() { servicelog::LogToFile(&log, kMessage); }

    testsupport::TempDir dir;
    TLockedLogList list;
    std::mutex lock;
    TServiceLogFile file;
    TServiceLog log;
};

// The same bytes a log line has in the file, the lock held for the write alone.
struct PlainLoop {
    PlainLoop() : fd(::open((dir / "plain.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) {}
    ~PlainLoop() { ::close(fd); }

    void Line() {
        const std::string line = servicelog::Stamp(servicelog::Now()) + gbk::FromUtf8(kMessage) + "\r\n";
        std::lock_guard guard(lock);
        if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) std::abort();
    }

    testsupport::TempDir dir;
    int fd;
    std::mutex lock;
};

// Seconds from the moment all threads are let go to the last of their lines.
template <typename Side>
double Seconds(Side& side, int threads) {
    std::latch start(1);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&] {
            start.wait();
            for (int i = 0; i < kLinesPerThread; ++i) side.Line();
        });
    const auto begin = std::chrono::steady_clock::now();
    start.count_down();
    for (auto& writer : writers) writer.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void ServiceLogBesideOneWrite(benchmark::State& state) {
    const int threads = int(state.range(0));
    Logger logger;
    PlainLoop plain;
    logger.Line();  // opens the file
    double logSeconds = 0, plainSeconds = 0;
    bool logFirst = true;
    for (auto _ : state) {
        Empty(logger.file.Handle);
        Empty(plain.fd);
        double log = 0, loop = 0;
        // Turns change order so that neither side always meets a warmer cache.
        if (logFirst) {
            log = Seconds(logger, threads);
            loop = Seconds(plain, threads);
        } else {
            loop = Seconds(plain, threads);
            log = Seconds(logger, threads);
        }
        logFirst = !logFirst;
        // Every line of both sides reached its file.
        if (Size(logger.file.Handle) != Size(plain.fd)) state.SkipWithError("the log lost lines");
        state.SetIterationTime(log + loop);
        logSeconds += log;
        plainSeconds += loop;
    }
    const double lines = double(kLinesPerThread) * threads * double(state.iterations());
    state.counters["log_lines_per_s"] = lines / logSeconds;
    state.counters["plain_lines_per_s"] = lines / plainSeconds;
    state.counters["ratio"] = plainSeconds / logSeconds;
}

double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(ServiceLogBesideOneWrite)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(16)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
