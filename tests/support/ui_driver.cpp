/*
 * Builds Qt key and mouse events and hands them straight to a widget, so a helper returns only
 * after the widget has handled them. The mouse helpers meet in SendMouse, typing in PressKey.
 * CloseWhenShown only queues its work, so it has to be called before the code that opens a modal
 * window and blocks.
 */
#include "support/ui_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "support/temp_dir.h"

namespace testsupport {

namespace {

// Qt's key codes for Latin-1 characters are their upper-case code points.
int KeyOf(QChar c) { return c.unicode() < 0x100 ? c.toUpper().unicode() : Qt::Key_unknown; }

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void TypeKeys(QWidget* target, const QString& text) {
    // "a" goes out as key code 65 with text "a"; "A" has the same code, and no Shift is sent for
    // it.
    for (QChar c : text) PressKey(target, KeyOf(c), Qt::NoModifier, QString(c));
}

void MoveMouse(QWidget* target, QPoint at, Qt::MouseButtons held) {
    SendMouse(target, QEvent::MouseMove, at, Qt::NoButton, held);
}

void PressMouse(QWidget* target, QPoint at) {
    SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void ReleaseMouse(QWidget* target, QPoint at) {
    // The released button is named as the cause but is no longer held, hence NoButton.
    SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Click(QWidget* target, QPoint at) {
    PressMouse(target, at);
    ReleaseMouse(target, at);
}

std::filesystem::path SavePicture(QWidget* widget, const std::string& name) {
    const std::filesystem::path file = OutputFolder() / (name + ".png");
    widget->grab().save(QString::fromStdString(file.string()), "PNG");
    return file;
}

void CloseWhenShown(const std::string& objectName, std::function<std::string(QWidget*)> describe,
                    std::string& seen) {
    // The timer fires inside the modal window's own event loop. seen is held by reference and must
    // live until then.
    QTimer::singleShot(0, [objectName, describe = std::move(describe), &seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::fromStdString(objectName) && w->isVisible()) {
                // Read before close(), while the window still shows its content.
                seen = (QApplication::activeModalWidget() == w ? "modal " : "") + describe(w);
                w->close();
            }
    });
}

}  // namespace testsupport
