#include "support/six_edits.h"

namespace testsupport {

namespace {

template <class Edit>
EditUnderTest LineEdit() {
    auto* edit = new Edit;
    return {std::unique_ptr<QWidget>(edit),
            edit,
            [edit] { return edit->text(); },
            [edit](const QString& t) { edit->setText(t); },
            [edit](std::function<void()> f) { QObject::connect(edit, &QLineEdit::textChanged, f); },
            [edit] { edit->setCursorPosition(0); },
            &edit->OnKeyDown,
            &edit->OnKeyPress};
}

template <class Edit>
EditUnderTest DocumentEdit() {
    auto* edit = new Edit;
    return {std::unique_ptr<QWidget>(edit),
            edit,
            [edit] { return edit->toPlainText(); },
            [edit](const QString& t) { edit->setPlainText(t); },
            [edit](std::function<void()> f) { QObject::connect(edit, &Edit::textChanged, f); },
            [edit] { edit->moveCursor(QTextCursor::Start); },
            &edit->OnKeyDown,
            &edit->OnKeyPress};
}

// Digits only, as a spin edit takes; its range holds six of them.
EditUnderTest SpinEdit() {
    auto* spin = new ui::TSeSkinSpinEdit;
    spin->setRange(0, 999999);
    QLineEdit* editor = spin->Editor();
    return {std::unique_ptr<QWidget>(spin),
            spin,
            [editor] { return editor->text(); },
            [editor](const QString& t) { editor->setText(t); },
            [editor](std::function<void()> f) { QObject::connect(editor, &QLineEdit::textChanged, f); },
            [editor] { editor->setCursorPosition(0); },
            &spin->OnKeyDown,
            &spin->OnKeyPress};
}

}  // namespace

const std::vector<EditKind>& SixEdits() {
    static const std::vector<EditKind> kinds{{"TFlatEdit", &LineEdit<ui::TFlatEdit>},
                                             {"TRichEdit", &DocumentEdit<ui::TRichEdit>},
                                             {"TFlatMemo", &DocumentEdit<ui::TFlatMemo>},
                                             {"TSeSkinMemo", &DocumentEdit<ui::TSeSkinMemo>},
                                             {"TSeSkinSpinEdit", &SpinEdit},
                                             {"TSeSkinEdit", &LineEdit<ui::TSeSkinEdit>}};
    return kinds;
}

}  // namespace testsupport
