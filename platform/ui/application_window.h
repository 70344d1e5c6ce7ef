// The host's application window (its main QWidget*, passed as the application handle):
// boxes and windows of the library belong to it.
#pragma once

#include "ui_api.h"

namespace ui {

UI_API void SetApplicationWindow(void* handle);
UI_API void* ApplicationWindow();

}  // namespace ui
