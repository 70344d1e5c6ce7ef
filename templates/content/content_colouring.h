// How the content editors show their text: known SMS macros red on black text, WeChat
// markers small and light blue. Positions are the editor's characters: a token found in
// the text is exactly the characters coloured. The colours are kept in the editor's
// layout, not in its document: they are no edit, so they stay out of the undo history
// and an undo takes back exactly the operator's change.
#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class QTextEdit;
class TDsMacro;

namespace templates {

// The colours of one editor's text, gathered and then shown in place of the earlier ones.
class ContentColours {
public:
    explicit ContentColours(QTextEdit* edit) : edit_(edit) {}
    // Characters from up to (not including) to; a later range wins where ranges overlap.
    void Add(qsizetype from, qsizetype to, const QTextCharFormat& format);
    void Apply();

private:
    QTextEdit* edit_;
    QList<QTextLayout::FormatRange> ranges_;
};

// Each "<...>" token that macros holds exactly becomes red, every other character black,
// all without font style on a white background.
void ColourSmsMacros(ContentColours& colours, const QString& text, const TDsMacro& macros);

// Every occurrence of marker in text, searched from the character after the previous one,
// gets 9 points and light blue.
void MarkTag(ContentColours& colours, const QString& text, const QString& marker);

// The caret, kept across the colouring and put back with an empty selection.
class CaretKeeper {
public:
    explicit CaretKeeper(QTextEdit* edit);
    void Restore();

private:
    QTextEdit* edit_;
    int position_;
};

}  // namespace templates
