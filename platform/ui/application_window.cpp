#include "application_window.h"

#include <atomic>

namespace ui {

namespace {
std::atomic<void*> applicationWindow{nullptr};
}

void SetApplicationWindow(void* handle) { applicationWindow = handle; }
void* ApplicationWindow() { return applicationWindow; }

}  // namespace ui
