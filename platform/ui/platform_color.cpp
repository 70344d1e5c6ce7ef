#include "platform_color.h"

namespace ui {

QColor ToQColor(uint32_t platformColor) {
    return QColor(platformColor & 0xFF, (platformColor >> 8) & 0xFF, (platformColor >> 16) & 0xFF);
}

uint32_t ToPlatformColor(const QColor& color) {
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

}  // namespace ui
