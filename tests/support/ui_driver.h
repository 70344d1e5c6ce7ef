// Drives real widgets as an operator would, by sending them the events that keys and the
// mouse produce, and saves pictures of windows for a person to look at.
#pragma once

#include <QPoint>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace testsupport {

// One key press and release; text is what the key types (empty for keys that type nothing).
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {});
// Types each character of text.
void TypeKeys(QWidget* target, const QString& text);

// Mouse events at a point of the target, in its own coordinates.
void MoveMouse(QWidget* target, QPoint at, Qt::MouseButtons held = Qt::NoButton);
void PressMouse(QWidget* target, QPoint at);
void ReleaseMouse(QWidget* target, QPoint at);
// A left click: press and release at the same point.
void Click(QWidget* target, QPoint at);

// Once the event loop turns, closes each shown top-level window of that object name, as a
// window opened modally is closed; seen gets what describe reads from it, after "modal "
// when it is the modal window.
void CloseWhenShown(const std::string& objectName, std::function<std::string(QWidget*)> describe,
                    std::string& seen);

// Saves the widget as it paints now as <name>.png in OutputFolder(); returns the file.
std::filesystem::path SavePicture(QWidget* widget, const std::string& name);

}  // namespace testsupport
