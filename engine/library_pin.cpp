#include "engine/library_pin.h"

#include <dlfcn.h>

namespace engine {

void KeepLibraryLoaded() {
    static bool pinned = false;
    if (pinned) return;
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&KeepLibraryLoaded), &info) || !info.dli_fname) return;
    // The extra reference is never closed.
    pinned = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

}  // namespace engine
