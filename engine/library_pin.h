// Keeps the loaded library in memory once a worker of its own may run: a host that unloads
// it while the worker is alive would otherwise pull the worker's code away under it. A
// later load finds the same instance, with its thread object.
#pragma once

namespace engine {

void KeepLibraryLoaded();

}  // namespace engine
