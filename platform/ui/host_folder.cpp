#include "host_folder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace ui {

namespace {
std::mutex folderLock;
std::string chosenFolder;

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}
}  // namespace

std::string HostFolder() {
    std::lock_guard lock(folderLock);
    if (!chosenFolder.empty()) return chosenFolder;
    if (const char* env = std::getenv("VELTO_HOST_DIR"); env && *env) return env;
    return ExecutableFolder();
}

void SetHostFolder(std::string folder) {
    std::lock_guard lock(folderLock);
    chosenFolder = std::move(folder);
}

}  // namespace ui
