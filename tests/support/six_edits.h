// The six edit classes whose key and change events the windows guard, each made with what
// tests need of it, whatever Qt widget stands behind it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ui/edit_controls.h"

namespace testsupport {

struct EditUnderTest {
    std::unique_ptr<QWidget> control;      // the object of the edit's class
    QWidget* keyTarget = nullptr;          // receives the typed keys
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    // Binds f to the edit's text-change signal.
    std::function<void(std::function<void()>)> onChange;
    std::function<void()> caretToStart;
    ui::KeyDownHandler* onKeyDown = nullptr;
    ui::KeyPressHandler* onKeyPress = nullptr;
};

struct EditKind {
    const char* name;  // the class name
    EditUnderTest (*make)();
};

// TFlatEdit, TRichEdit, TFlatMemo, TSeSkinMemo, TSeSkinSpinEdit, TSeSkinEdit.
const std::vector<EditKind>& SixEdits();

}  // namespace testsupport
