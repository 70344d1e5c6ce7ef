// The wait cursor shown during database work: set while the guard lives, and the default
// cursor back when it ends, on every path out of the scope (errors included).
#pragma once

#include "ui_api.h"

namespace ui {

class UI_API SqlWaitCursor {
public:
    SqlWaitCursor();
    ~SqlWaitCursor();
    SqlWaitCursor(const SqlWaitCursor&) = delete;
    SqlWaitCursor& operator=(const SqlWaitCursor&) = delete;

private:
    bool shown_ = false;  // false without a GUI application or outside its thread
};

}  // namespace ui
