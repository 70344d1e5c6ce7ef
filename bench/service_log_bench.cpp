// Lines per second of the service log, with one and with eight writing threads, beside
// the limit of a plain loop that writes each finished line with one system call.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

#include "shared/gbk.h"
#include "shared/service_log.h"
#include "shared/service_log_clock.h"
#include "support/temp_dir.h"
#include "velto/host_context.h"

namespace {

const std::string kMessage = "[直销任务]生成短信完成,处理记录数:128,短信数:256,微信数:0";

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

    testsupport::TempDir dir;
    TLockedLogList list;
    std::mutex lock;
    TServiceLogFile file;
    TServiceLog log;
};

// Made and freed by the first thread; the others start and stop at the benchmark's barriers.
std::unique_ptr<Logger> logger;

void ServiceLogLines(benchmark::State& state) {
    if (state.thread_index() == 0) logger = std::make_unique<Logger>();
    for (auto _ : state) servicelog::LogToFile(&logger->log, kMessage);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) logger.reset();
}

struct PlainFile {
    PlainFile() : fd(::open((dir / "plain.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) {}
    ~PlainFile() { ::close(fd); }

    testsupport::TempDir dir;
    int fd;
    // The same bytes a log line has in the file, stamped once.
    const std::string line = gbk::FromUtf8(servicelog::Stamp(servicelog::Now()) + kMessage) + "\r\n";
};

std::unique_ptr<PlainFile> plain;

void OneWritePerLine(benchmark::State& state) {
    if (state.thread_index() == 0) plain = std::make_unique<PlainFile>();
    for (auto _ : state) {
        if (::write(plain->fd, plain->line.data(), plain->line.size()) < 0) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) plain.reset();
}

BENCHMARK(ServiceLogLines)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(OneWritePerLine)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
