#include "named_button.h"

#include <QPushButton>

namespace ui {

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry) {
    QPushButton* button = Button(parent, name, text);
    button->setGeometry(geometry);
    return button;
}

}  // namespace ui
