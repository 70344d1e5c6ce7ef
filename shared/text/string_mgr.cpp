#include "string_mgr.h"

#include <QTextCursor>
#include <QTextDocument>
#include <typeinfo>

#include "ui/edit_controls.h"

namespace {

// Blanks and control characters, as the list trimming counts them.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

std::string WithFinalSeparator(std::string_view separator, std::string_view list) {
    std::string text(list);
    if (!text.ends_with(separator)) text.append(separator);
    return text;
}

constexpr QChar kQuote = u'\'';

// The caret stays behind the same character it was behind.
void StripLine(QLineEdit* edit) {
    const QString text = edit->text();
    if (!text.contains(kQuote)) return;
    const int caret = edit->cursorPosition();
    const int quotesBeforeCaret = text.left(caret).count(kQuote);
    edit->setText(QString(text).remove(kQuote));
    edit->setCursorPosition(caret - quotesBeforeCaret);
}

// Removes the quotes in place, in one edit, so the formatting of the rest of the text and
// the caret survive and the document reports a single change.
void StripDocument(QTextDocument* document) {
    QTextCursor found = document->find(QString(kQuote));
    if (found.isNull()) return;
    QTextCursor edit(document);
    edit.beginEditBlock();
    while (!found.isNull()) {
        found.removeSelectedText();
        found = document->find(QString(kQuote), found);
    }
    edit.endEditBlock();
}

}  // namespace

int TStringMgr::PosFrom(std::string_view sought, std::string_view text, int start) {
    if (start < 1) start = 1;
    if (sought.empty() || static_cast<size_t>(start) > text.size()) return 0;
    const size_t found = text.find(sought, static_cast<size_t>(start) - 1);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

int TStringMgr::GetItemCount(std::string_view separator, std::string_view list) {
    const std::string_view trimmed = Trim(list);
    if (trimmed.empty()) return 0;
    const std::string text = WithFinalSeparator(separator, trimmed);
    int count = 0;
    for (int at = PosFrom(separator, text, 1); at > 0;
         at = PosFrom(separator, text, at + static_cast<int>(separator.size())))
        ++count;
    return count;
}

int TStringMgr::GetItemStart(std::string_view separator, std::string_view list, int index) {
    int position = 1;
    for (int i = 1; i < index; ++i) {
        const int at = PosFrom(separator, list, position);
        if (at == 0) return 0;
        position = at + static_cast<int>(separator.size());
    }
    return position;
}

std::string TStringMgr::GetItem(std::string_view separator, std::string_view list, int index,
                                bool trimFirst) {
    const std::string text = WithFinalSeparator(separator, trimFirst ? Trim(list) : list);
    const int begin = GetItemStart(separator, text, index);
    if (begin == 0) return {};
    const int end = PosFrom(separator, text, begin);
    if (end == 0 || end == begin) return {};
    return text.substr(static_cast<size_t>(begin) - 1, static_cast<size_t>(end - begin));
}

void TStringMgr::StripQuotes(QWidget* control) {
    if (!control) return;
    // Exactly these classes, in this order; classes derived from them are left alone.
    const std::type_info& kind = typeid(*control);
    if (kind == typeid(ui::TFlatEdit))
        StripLine(static_cast<ui::TFlatEdit*>(control));
    else if (kind == typeid(ui::TRichEdit))
        StripDocument(static_cast<ui::TRichEdit*>(control)->document());
    else if (kind == typeid(ui::TFlatMemo))
        StripDocument(static_cast<ui::TFlatMemo*>(control)->document());
    else if (kind == typeid(ui::TSeSkinMemo))
        StripDocument(static_cast<ui::TSeSkinMemo*>(control)->document());
    else if (kind == typeid(ui::TSeSkinSpinEdit))
        StripLine(static_cast<ui::TSeSkinSpinEdit*>(control)->Editor());
    else if (kind == typeid(ui::TSeSkinEdit))
        StripLine(static_cast<ui::TSeSkinEdit*>(control));
}

void TStringMgr::BlockQuoteKey(QChar& key) {
    if (key == kQuote) key = QChar(0);
}
