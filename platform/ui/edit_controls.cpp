#include "edit_controls.h"

namespace ui {

bool KeyRefused(const KeyDownHandler& onKeyDown, const KeyPressHandler& onKeyPress,
                const QKeyEvent& event) {
    if (onKeyDown) {
        int key = event.key();
        onKeyDown(key, event.modifiers());
        if (key == 0) return true;
    }
    // Only keys that type one character reach the key-press handler, as in the packs.
    const QString text = event.text();
    if (onKeyPress && text.size() == 1) {
        QChar key = text.front();
        onKeyPress(key);
        if (key.isNull()) return true;
    }
    return false;
}

}  // namespace ui
