/*
 * Replaces files in two phases that share staged_, the list of targets and their temporary files.
 * Stage fills one temporary and can be called repeatedly; Commit then gives each old file a backup
 * name, renames the temporaries into place and drops the backups last. An entry whose temporary
 * name is empty has already been renamed, so the destructor passes it over.
 */
#include "shared/config/atomic_file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

std::runtime_error WriteError(const std::string& path, int error) {
    return std::runtime_error("Unable to write to " + path + ": " + std::strerror(error));
}

// A new hidden name beside the target: the same folder, so a rename never crosses devices.
std::string SiblingName(const std::string& target, const char* suffix) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path path(target);
    // The process id keeps processes apart and the counter keeps calls apart: for /a/x.ini in
    // process 77 the first name is /a/.x.ini.77.0.tmp.
    const std::string name = "." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                             std::to_string(counter++) + suffix;
    return (path.parent_path() / name).string();
}

void WriteAll(int fd, const std::string& content, const std::string& path) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw WriteError(path, errno);
        done += size_t(n);
    }
    // Synced before any rename; otherwise a crash could leave the target's name on data that never
    // reached the disk.
    if (::fsync(fd) != 0) throw WriteError(path, errno);
}

// Opening for writing, without changing anything, tells whether the target may be written.
void CheckWritable(const std::string& target) {
    // A rename needs write permission on the folder only, so without this check a read-only target
    // would be replaced.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != ENOENT) throw WriteError(target, errno);
}

}  // namespace

AtomicFileSet::~AtomicFileSet() {
    for (const auto& s : staged_)
        if (!s.temporary.empty()) ::unlink(s.temporary.c_str());
}

void AtomicFileSet::Stage(const std::string& target, const std::string& content) {
    CheckWritable(target);
    std::string temporary;
    int fd = -1;
    do {
        temporary = SiblingName(target, ".tmp");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) throw WriteError(target, errno);
    // Recorded before the first write, so the destructor removes the file if a step below throws.
    staged_.push_back({target, temporary});
    try {
        // The replacement keeps the permissions the file had.
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) throw WriteError(target, errno);
        WriteAll(fd, content, target);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) throw WriteError(target, errno);
}

void AtomicFileSet::Commit() {
    struct Replaced {
        std::string target;
        std::string backup;  // empty when the target did not exist
    };
    std::vector<Replaced> replaced;
    auto putBack = [&] {
        // Newest first, so a target staged twice ends with its oldest content.
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
            it->backup.empty() ? ::unlink(it->target.c_str()) : ::rename(it->backup.c_str(), it->target.c_str());
    };
    for (auto& s : staged_) {
        // A second name keeps the old content until every file is in place.
        std::string backup = SiblingName(s.target, ".old");
        // The link leaves the target under its own name, so there is no moment without a file
        // there.
        if (::link(s.target.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            if (error != ENOENT) {
                putBack();
                throw WriteError(s.target, error);
            }
            backup.clear();
        }
        if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
            // Kept now, because the calls below may change errno.
            const int error = errno;
            if (!backup.empty()) ::unlink(backup.c_str());
            putBack();
            throw WriteError(s.target, error);
        }
        s.temporary.clear();
        // Listed only after its rename, so putBack touches no target that still holds its old
        // file.
        replaced.push_back({s.target, std::move(backup)});
    }
    staged_.clear();
    for (const auto& r : replaced)
        if (!r.backup.empty()) ::unlink(r.backup.c_str());
}
