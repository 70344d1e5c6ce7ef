// The platform's colour values keep red in the lowest byte, green in the next and blue in
// the third (255 is red, 32768 green); Qt's colours are converted at this one place.
#pragma once

#include <QColor>
#include <cstdint>

#include "ui_api.h"

namespace ui {

UI_API QColor ToQColor(uint32_t platformColor);
UI_API uint32_t ToPlatformColor(const QColor& color);

}  // namespace ui
