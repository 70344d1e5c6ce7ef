// What the content editors show, for the tests of the macro tree and the WeChat list: the
// display formats of each character, as the editor's layout holds them.
#pragma once

#include <QColor>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <string>

namespace templatetest {

// The formats shown at a character of the editor's text, merged in their order.
inline QTextCharFormat ShownFormat(QTextEdit* edit, int index) {
    const QTextBlock block = edit->document()->findBlock(index);
    QTextCharFormat shown;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        const int at = index - block.position();
        if (at >= range.start && at < range.start + range.length) shown.merge(range.format);
    }
    return shown;
}

// One letter per character of the editor: r red macro, m light-blue marker, k black,
// ? anything else.
inline std::string Colours(QTextEdit* edit) {
    std::string map;
    const int length = int(edit->toPlainText().size());
    for (int i = 0; i < length; ++i) {
        const QColor colour = ShownFormat(edit, i).foreground().color();
        map += colour == QColor(255, 0, 0) ? 'r' : colour == QColor(166, 202, 240) ? 'm' : colour == Qt::black ? 'k' : '?';
    }
    return map;
}

inline double PointSizeAt(QTextEdit* edit, int index) { return ShownFormat(edit, index).fontPointSize(); }

}  // namespace templatetest
