/*
 * The two time filters work out the text the edit would hold after the key and refuse the key when
 * that text breaks the limit; the day filter looks at the character alone. The edit is only read:
 * a refusal is passed back by overwriting the caller's key.
 */
#include "send_limit_keys.h"

#include "shared/text/string_mgr.h"

namespace templates {

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;

struct Split {
    QString before;   // ahead of the selection or caret
    QString after;    // behind it
    bool selected;
};

Split SplitAtSelection(const QLineEdit& edit) {
    const QString text = edit.text();
    if (edit.hasSelectedText()) {
        const int start = edit.selectionStart();
        return {text.left(start), text.mid(start + int(edit.selectedText().size())), true};
    }
    const int caret = edit.cursorPosition();
    return {text.left(caret), text.mid(caret), false};
}

// Longer than two characters, or a number beyond the largest value.
bool Exceeds(const QString& result, int maxValue) {
    if (result.isEmpty()) return false;
    // Length is tested before value, so "007" is refused although it is only 7. With a limit of
    // 23, "23" passes and "24" does not.
    if (result.size() > 2) return true;
    bool isNumber = false;
    const int value = result.toInt(&isNumber);
    return isNumber && value > maxValue;
}

// Quote, printable non-digits, Ctrl+V and Ctrl+X; true when the key was refused.
bool RefuseNonDigits(QChar& key) {
    TStringMgr::BlockQuoteKey(key);
    const char16_t code = key.unicode();
    const bool printable = code >= 32;
    // Backspace, code 8, is neither printable nor one of the two refused control codes, so it
    // passes.
    if ((printable && !(code >= '0' && code <= '9')) || code == kCtrlV || code == kCtrlX) key = QChar(0);
    return key.isNull();
}

}  // namespace

void FilterTimeKeyPress(const QLineEdit& edit, QChar& key, int maxValue) {
    if (RefuseNonDigits(key)) return;
    const char16_t code = key.unicode();
    // Other control characters would not add or remove a digit here and go through unchecked.
    if (code != kBackspace && !(code >= '0' && code <= '9')) return;
    const Split split = SplitAtSelection(edit);
    QString result;
    // With the caret at the start, before is empty and left(-1) returns it whole, so the predicted
    // text is the present one.
    if (code == kBackspace)
        result = split.selected ? split.before + split.after : split.before.left(split.before.size() - 1) + split.after;
    else
        result = split.before + key + split.after;
    if (Exceeds(result, maxValue)) key = QChar(0);
}

void FilterTimeDeleteKey(const QLineEdit& edit, int& key, int maxValue) {
    if (key != Qt::Key_Delete) return;
    const Split split = SplitAtSelection(edit);
    // Without a selection, Delete takes the character behind the caret, hence mid(1).
    const QString result = split.selected ? split.before + split.after : split.before + split.after.mid(1);
    if (Exceeds(result, maxValue)) key = 0;
}

void FilterDayKeyPress(QChar& key) { RefuseNonDigits(key); }

}  // namespace templates
