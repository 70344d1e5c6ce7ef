// The push buttons the windows build: named for lookup, and never taking Enter as the
// dialog's default button, so that Enter in an edit does not press them.
#pragma once

#include <QRect>

#include "ui_api.h"

class QPushButton;
class QWidget;

namespace ui {

// A button for a layout to place.
UI_API QPushButton* Button(QWidget* parent, const char* name, const char* text);
// A button at a fixed place of its parent.
UI_API QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry);

}  // namespace ui
