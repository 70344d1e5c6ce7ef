#include "windows/replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "windows/grid_cfg_error.h"

namespace windows {

namespace {

[[noreturn]] void Fail(const std::string& path) {
    throw GridCfgWriteError("无法写入文件 " + path + "：" + std::strerror(errno));
}

// A new file beside the target, created with the usual permissions (umask applies).
int CreateTemporary(const std::filesystem::path& target, std::string& name) {
    std::string stem = "." + target.filename().string() + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0;; ++attempt) {
        name = (target.parent_path() / (stem + std::to_string(attempt) + ".tmp")).string();
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

bool WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::string& content) {
    struct stat old {};
    bool exists = stat(path.c_str(), &old) == 0;
    if (exists) {
        // The old file must itself take writes: a read-only layout stays refused.
        int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) Fail(path);
        close(fd);
    }
    std::string temporary;
    int fd = CreateTemporary(std::filesystem::path(path), temporary);
    if (fd < 0) Fail(path);
    bool written = WriteAll(fd, content) && (!exists || fchmod(fd, old.st_mode & 07777) == 0) &&
                   fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        errno = error;
        Fail(path);
    }
}

}  // namespace windows
