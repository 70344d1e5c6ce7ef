// Stateless text helpers: separator lists (items each followed by the separator, the last
// one possibly without it), a search from a given position on, and the two guards that keep
// single quotes out of free-text inputs.
//
// The list and search functions work on GBK bytes, as the system's texts have always been
// measured: every position and length counts bytes from 1, and comparisons are exact and
// case-sensitive byte by byte (a separator may even match the second byte of a double-byte
// character). Callers convert with gbk::FromUtf8 before and gbk::ToUtf8 after, and keep
// working on the same GBK bytes when they use the positions; ASCII texts such as channel
// lists are the same bytes in UTF-8 and need no conversion.
#pragma once

#include <QChar>
#include <string>
#include <string_view>

class QWidget;

class TStringMgr {
public:
    TStringMgr() = delete;

    // Number of items of the list trimmed of blanks and control characters; 0 when nothing
    // is left or the separator is empty.
    static int GetItemCount(std::string_view separator, std::string_view list);
    // The item at a 1-based index (an index below 1 is the first item), untrimmed; empty when
    // there is none. trimFirst trims the list, not the item.
    static std::string GetItem(std::string_view separator, std::string_view list, int index,
                               bool trimFirst);
    // Position of the first byte of the item at a 1-based index; 0 when the list runs out of
    // separators first.
    static int GetItemStart(std::string_view separator, std::string_view list, int index);
    // Absolute position of the first occurrence of sought that begins at or after start;
    // 0 when there is none, when sought is empty or start lies past the end.
    static int PosFrom(std::string_view sought, std::string_view text, int start);

    // Change handler of the guarded inputs: removes every single quote from the text of a
    // control whose class is exactly one of the six guarded edits (ui::TFlatEdit, TRichEdit,
    // TFlatMemo, TSeSkinMemo, TSeSkinSpinEdit, TSeSkinEdit); other controls, also classes
    // derived from those six, keep their text. A text without quotes is not written back,
    // so the handler raises no change of its own.
    static void StripQuotes(QWidget* control);
    // Key-press handler of the guarded inputs: a typed single quote becomes the null
    // character, which drops the key.
    static void BlockQuoteKey(QChar& key);
};
