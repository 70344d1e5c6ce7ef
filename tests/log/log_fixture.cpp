/*
 * Wires a logger to a queue, a lock and a file record that live in the test object, and gives it a
 * clock that returns one moment set by the test. That moment is a file-level variable because the
 * clock is handed over as a plain function pointer, so the constructor sets it anew for each test.
 * The other methods look at the outcome, on disk or in the queue, or build the expected line from
 * the same moment.
 */
#include "log/log_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "shared/text/gbk.h"

namespace {

servicelog::LocalTime fakeNow;

servicelog::LocalTime FakeClock() { return fakeNow; }

}  // namespace

ServiceLogTest::ServiceLogTest() {
    At(2024, 3, 5, 7, 8, 9);
    servicelog::SetClock(&FakeClock);
    // The folder is only named here, not created, so a test that needs it beforehand has to make
    // it.
    file.Dir = (temp.path() / "logs").string();
    file.MaxLines = 100;
    log.List = &list;
    log.Lock = &lock;
    log.LogFile = &file;
}

ServiceLogTest::~ServiceLogTest() {
    // A negative handle means that no file is open.
    if (file.Handle >= 0) ::close(file.Handle);
    servicelog::SetClock(nullptr);
}

void ServiceLogTest::At(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    fakeNow = {year, month, day, hour, minute, second, millisecond};
}

servicelog::LocalTime ServiceLogTest::Time() { return fakeNow; }

std::vector<std::string> ServiceLogTest::Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a folder that does not exist gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(file.Dir, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ServiceLogTest::Read(const std::string& name) const {
    return testsupport::ReadFile(std::filesystem::path(file.Dir) / name);
}

std::vector<TLogContent> ServiceLogTest::Drain() {
    std::vector<TLogContent> entries;
    // Holding the queue's own lock lets a test drain while other threads are logging.
    std::lock_guard guard(list.Lock);
    for (auto& item : list.Items) entries.push_back(*item);
    list.Items.clear();
    return entries;
}

std::string ServiceLogTest::FileLine(const std::string& message) { return gbk::FromUtf8(Stamped(message)) + "\r\n"; }

std::string ServiceLogTest::Stamped(const std::string& message) { return servicelog::Stamp(fakeNow) + message; }
