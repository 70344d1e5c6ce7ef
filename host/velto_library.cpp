/*
 * Holds one dlopen handle for the life of the object and looks exports up through it by name.
 */
#include "velto_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

VeltoLibrary::VeltoLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // Throwing from the constructor means the destructor never runs, so dlclose is not called with
    // a null handle.
    if (!handle_) throw std::runtime_error(std::string("无法加载动态链接库: ") + dlerror());
}

VeltoLibrary::~VeltoLibrary() { dlclose(handle_); }

void* VeltoLibrary::FindSymbol(const char* name) const {
    dlerror();
    return dlsym(handle_, name);
}

void* VeltoLibrary::Symbol(const char* name) const {
    void* symbol = FindSymbol(name);
    if (!symbol) throw std::runtime_error(std::string("动态链接库缺少函数: ") + name);
    return symbol;
}

std::string VeltoLibrary::DefaultPath() {
    // A variable set to the empty text counts as unset, and the search goes on beside the
    // executable.
    if (const char* env = std::getenv("VELTO_LIBRARY"); env && *env) return env;
    std::error_code ec;
    auto exeDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (auto candidate : {exeDir / VELTO_LIBRARY_NAME, exeDir / ".." / "lib" / VELTO_LIBRARY_NAME})
        if (std::filesystem::exists(candidate, ec)) return candidate.lexically_normal().string();
    // With no slash in the name, dlopen searches the system's library paths.
    return VELTO_LIBRARY_NAME;
}
