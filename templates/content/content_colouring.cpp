/*
 * Gathers formatted character ranges for a text and lays them over the editor's blocks.
 * ColourSmsMacros and MarkTag only add ranges to a ContentColours; nothing shows until Apply cuts
 * them to each block and hands them to the layouts. A CaretKeeper made before that step puts the
 * caret back after it.
 */
#include "content_colouring.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "templates/model/ds_macro.h"

namespace templates {

namespace {

const QColor kMarkerColour(166, 202, 240);

QTextCharFormat PlainIn(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setBackground(Qt::white);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    return format;
}

bool IsKnownMacro(const TDsMacro& macros, const std::string& token) {
    for (int i = 0; i < macros.Count(); ++i)
        if (macros.Items(i)->c_macro == token) return true;
    return false;
}

}  // namespace

// Empty ranges are dropped, so callers may pass a run of no length, such as the black run between
// two adjacent macros.
void ContentColours::Add(qsizetype from, qsizetype to, const QTextCharFormat& format) {
    if (to > from) ranges_.append({int(from), int(to - from), format});
}

// Each block of the document gets the part of every range that falls into it, in the
// order the ranges were added.
void ContentColours::Apply() {
    QTextDocument* document = edit_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int begin = block.position();
        // A block's length counts its separator, which takes no colour. A block at 10 with length
        // 6 spans 10 up to 15, and a range from 8 up to 12 becomes offset 0, length 2 in it.
        const int end = begin + block.length() - 1;
        QList<QTextLayout::FormatRange> inBlock;
        for (const QTextLayout::FormatRange& range : ranges_) {
            const int from = qMax(range.start, begin);
            const int to = qMin(range.start + range.length, end);
            if (to > from) inBlock.append({from - begin, to - from, range.format});
        }
        block.layout()->setFormats(inBlock);
        document->markContentsDirty(begin, block.length());
    }
}

void ColourSmsMacros(ContentColours& colours, const QString& text, const TDsMacro& macros) {
    const QTextCharFormat black = PlainIn(Qt::black);
    const QTextCharFormat red = PlainIn(QColor(255, 0, 0));
    qsizetype done = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0;) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0) break;
        if (IsKnownMacro(macros, text.mid(open, close - open + 1).toStdString())) {
            colours.Add(done, open, black);
            colours.Add(open, close + 1, red);
            done = close + 1;
        }
        // An unknown token leaves done where it is and so joins the next black run. In "a<x><b>"
        // with only "<b>" known, 0 up to 4 turns black and 4 up to 7 red.
        open = text.indexOf(u'<', close + 1);
    }
    colours.Add(done, text.size(), black);
}

void MarkTag(ContentColours& colours, const QString& text, const QString& marker) {
    if (marker.isEmpty()) return;
    QTextCharFormat format;
    format.setFontPointSize(9);
    format.setForeground(kMarkerColour);
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1))
        colours.Add(at, at + marker.size(), format);
}

CaretKeeper::CaretKeeper(QTextEdit* edit) : edit_(edit), position_(edit->textCursor().position()) {}

void CaretKeeper::Restore() {
    QTextCursor caret = edit_->textCursor();
    // characterCount includes the final separator, so one less is the last position a caret can
    // take.
    caret.setPosition(qMin(position_, edit_->document()->characterCount() - 1));
    edit_->setTextCursor(caret);
}

}  // namespace templates
