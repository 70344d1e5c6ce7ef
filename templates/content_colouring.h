// How the content editors show their text: known SMS macros red on black text, WeChat
// markers small and light blue. Positions are the editor's characters: a token found in
// the text is exactly the characters coloured.
#pragma once

#include <QString>

class QTextEdit;
class TDsMacro;

namespace templates {

// The selection gets a white background; each "<...>" token that macros holds exactly
// becomes red, every other character black, all without font style.
void ColourSmsMacros(QTextEdit* edit, const QString& text, const TDsMacro& macros);

// Every occurrence of marker in text, searched from the character after the previous one,
// gets 9 points and light blue.
void MarkTag(QTextEdit* edit, const QString& text, const QString& marker);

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
