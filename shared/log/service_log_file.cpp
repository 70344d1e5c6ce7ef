#include "shared/log/service_log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <system_error>

#include "shared/log/service_log_clock.h"
#include "shared/log/service_log_queue.h"

namespace servicelog {

namespace {

const char kBaseName[] = "/Orvane.log";

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One level only: a missing parent is the caller's fault, not ours to make.
void EnsureFolder(const std::string& dir) {
    if (IsFolder(dir)) return;
    if (::mkdir(dir.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(dir)))
        throw std::system_error(errno, std::generic_category(), "log folder " + dir);
}

// Runs `attempt` (an errno result, 0 for done) on the dated name "Orvane_<date><time>.log"
// and, while that name is taken, on the same name with a counter: two roll-overs can fall
// in one millisecond, and an existing file is never replaced or emptied.
void WithDatedName(const std::string& dir, const LocalTime& time, const std::function<int(const std::string&)>& attempt) {
    const std::string stem = dir + "/Orvane_" + DateText(time) + TimeText(time);
    for (unsigned counter = 0;; ++counter) {
        const std::string path = counter == 0 ? stem + ".log" : stem + "_" + std::to_string(counter) + ".log";
        if (attempt(path) != EEXIST) return;
    }
}

// Moves the base file to its archive name. A refused move (the archive exists, or any other
// fault) leaves the base file where it is, and the next file appends to it.
void ArchiveBaseFile(const TServiceLogFile& file, const std::string& base, const LocalTime& now) {
    auto moveTo = [&base](const std::string& archive) {
        return ::renameat2(AT_FDCWD, base.c_str(), AT_FDCWD, archive.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    };
    if (file.Daily)
        moveTo(file.Dir + "/Orvane_" + file.Day + ".log");
    else
        WithDatedName(file.Dir, now, moveTo);
}

// Takes the file for this logger alone and moves to its end; -1 when another opener holds it.
int HoldAtEnd(int fd) {
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int CreateNextFile(const TServiceLogFile& file, const LocalTime& now) {
    if (!file.KeepCurrentName) {
        int fd = -1;
        WithDatedName(file.Dir, now, [&fd](const std::string& path) {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd < 0 ? errno : 0;
        });
        return HoldAtEnd(fd);
    }
    const std::string base = file.Dir + kBaseName;
    ArchiveBaseFile(file, base, now);
    return HoldAtEnd(::open(base.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
}

// A short write goes on where it stopped.
void WriteWhole(int fd, const char* bytes, size_t count) {
    if (fd < 0) return;
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) continue;
            return;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

}  // namespace

void WriteText(TServiceLogFile* file, const char* bytes, size_t length, TLockedLogList* alerts) {
    try {
        WriteBytes(file, bytes, length, alerts);
    } catch (...) {
    }
}

void WriteBytes(TServiceLogFile* file, const char* buffer, size_t count, TLockedLogList* alerts) {
    if (!file) return;
    if (!file->Daily && file->LineCount >= file->MaxLines) OpenNewFile(file, alerts);
    WriteWhole(file->Handle, buffer, count);
    ++file->LineCount;
}

void OpenNewFile(TServiceLogFile* file, TLockedLogList* alerts) {
    if (!file) return;
    if (file->Handle >= 0) {
        ::close(file->Handle);
        // A closed number may be reused by any other file of the process.
        file->Handle = -1;
    }
    EnsureFolder(file->Dir);
    file->LineCount = 0;
    file->Handle = CreateNextFile(*file, Now());
    if (file->Handle < 0) {
        file->Failed = true;
        Enqueue(alerts, kAlertColour, Stamp(Now()) + "打开日志文件" + file->Dir + "出错,无法记录日志");
    }
}

}  // namespace servicelog
