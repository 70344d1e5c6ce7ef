// What the content editors show, for the tests of the macro tree and the WeChat list.
#pragma once

#include <QColor>
#include <QTextCursor>
#include <QTextEdit>
#include <string>

namespace templatetest {

// One letter per character of the editor: r red macro, m light-blue marker, k black,
// ? anything else.
inline std::string Colours(QTextEdit* edit) {
    std::string map;
    const int length = int(edit->toPlainText().size());
    for (int i = 0; i < length; ++i) {
        QTextCursor at(edit->document());
        at.setPosition(i + 1);
        const QColor colour = at.charFormat().foreground().color();
        map += colour == QColor(255, 0, 0) ? 'r' : colour == QColor(166, 202, 240) ? 'm' : colour == Qt::black ? 'k' : '?';
    }
    return map;
}

inline double PointSizeAt(QTextEdit* edit, int index) {
    QTextCursor at(edit->document());
    at.setPosition(index + 1);
    return at.charFormat().fontPointSize();
}

}  // namespace templatetest
