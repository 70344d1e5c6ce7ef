/*
 * Formats ranges of a text edit that were found by searching a separate copy of its text, so that
 * copy must match the document position for position. Both colouring functions go through Format,
 * which works on a cursor of its own and leaves the edit's caret and selection alone. CaretKeeper
 * reads the caret when it is built and puts it back only when Restore is called.
 */
#include "content_colouring.h"

#include <QTextCursor>
#include <QTextEdit>

#include "ds_macro.h"

namespace templates {

namespace {

const QColor kMarkerColour(166, 202, 240);

QTextCharFormat PlainIn(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    return format;
}

// Merging changes only the properties set in format; others, such as a background, stay as they
// are.
void Format(QTextEdit* edit, qsizetype from, qsizetype to, const QTextCharFormat& format) {
    if (to <= from) return;
    QTextCursor range(edit->document());
    range.setPosition(int(from));
    range.setPosition(int(to), QTextCursor::KeepAnchor);
    range.mergeCharFormat(format);
}

bool IsKnownMacro(const TDsMacro& macros, const std::string& token) {
    for (int i = 0; i < macros.Count(); ++i)
        if (macros.Items(i)->c_macro == token) return true;
    return false;
}

}  // namespace

void ColourSmsMacros(QTextEdit* edit, const QString& text, const TDsMacro& macros) {
    QTextCharFormat white;
    white.setBackground(Qt::white);
    edit->mergeCurrentCharFormat(white);

    const QTextCharFormat black = PlainIn(Qt::black);
    const QTextCharFormat red = PlainIn(QColor(255, 0, 0));
    // End of the last known macro. Text behind it, unknown tokens included, waits and is blackened
    // in one piece: in "Hi <a> <b>!" with only "<b>" known, 0 to 7 turns black, 7 to 10 red, 10 to
    // 11 black.
    qsizetype done = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0;) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0) break;
        if (IsKnownMacro(macros, text.mid(open, close - open + 1).toStdString())) {
            Format(edit, done, open, black);
            Format(edit, open, close + 1, red);
            done = close + 1;
        }
        open = text.indexOf(u'<', close + 1);
    }
    Format(edit, done, text.size(), black);
}

void MarkTag(QTextEdit* edit, const QString& text, const QString& marker) {
    if (marker.isEmpty()) return;
    QTextCharFormat format;
    format.setFontPointSize(9);
    format.setForeground(kMarkerColour);
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1))
        Format(edit, at, at + marker.size(), format);
}

CaretKeeper::CaretKeeper(QTextEdit* edit) : edit_(edit), position_(edit->textCursor().position()) {}

void CaretKeeper::Restore() {
    QTextCursor caret = edit_->textCursor();
    // characterCount() includes the closing paragraph mark, so the last valid position is one
    // less; a caret beyond a shortened text lands there.
    caret.setPosition(qMin(position_, edit_->document()->characterCount() - 1));
    edit_->setTextCursor(caret);
}

}  // namespace templates
