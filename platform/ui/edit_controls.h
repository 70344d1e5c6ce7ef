// The free-text edits of the component packs, as thin Qt classes under their own names, so
// that windows keep their controls' classes and the quote guard can tell them apart
// exactly. Each offers the packs' key events: OnKeyDown with the key code before the key is
// handled, then OnKeyPress with the typed character; a handler refuses the key by setting
// the code to 0 or the character to the null character.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <functional>

#include "ui_api.h"

namespace ui {

// key is a Qt::Key code (Qt::Key_Delete for the Delete key).
using KeyDownHandler = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
// key is the character the key types: printable ones and control characters such as
// Backspace (8), Ctrl+V (22) or Ctrl+X (24).
using KeyPressHandler = std::function<void(QChar& key)>;

// Runs the handlers for one key event; true when one of them refused the key.
UI_API bool KeyRefused(const KeyDownHandler& onKeyDown, const KeyPressHandler& onKeyPress,
                       const QKeyEvent& event);

template <class Edit>
class UI_API WithKeyEvents : public Edit {
public:
    explicit WithKeyEvents(QWidget* parent = nullptr) : Edit(parent) {}

    KeyDownHandler OnKeyDown;
    KeyPressHandler OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (KeyRefused(OnKeyDown, OnKeyPress, *event))
            event->accept();
        else
            Edit::keyPressEvent(event);
    }
};

class UI_API TFlatEdit : public WithKeyEvents<QLineEdit> {
    Q_OBJECT
public:
    explicit TFlatEdit(QWidget* parent = nullptr) : WithKeyEvents(parent) {}
};

class UI_API TSeSkinEdit : public WithKeyEvents<QLineEdit> {
    Q_OBJECT
public:
    explicit TSeSkinEdit(QWidget* parent = nullptr) : WithKeyEvents(parent) {}
};

class UI_API TRichEdit : public WithKeyEvents<QTextEdit> {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* parent = nullptr) : WithKeyEvents(parent) {}
};

class UI_API TFlatMemo : public WithKeyEvents<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TFlatMemo(QWidget* parent = nullptr) : WithKeyEvents(parent) {}
};

class UI_API TSeSkinMemo : public WithKeyEvents<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TSeSkinMemo(QWidget* parent = nullptr) : WithKeyEvents(parent) {}
};

class UI_API TSeSkinSpinEdit : public WithKeyEvents<QSpinBox> {
    Q_OBJECT
public:
    explicit TSeSkinSpinEdit(QWidget* parent = nullptr) : WithKeyEvents(parent) {}

    // The edit that holds the spin edit's text.
    QLineEdit* Editor() const { return lineEdit(); }
};

}  // namespace ui
