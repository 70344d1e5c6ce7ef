// The scrambling of a stored connection string: byte by byte, the same routine scrambles
// and unscrambles.
#pragma once

#include <string>
#include <string_view>

class TEncrypt {
public:
    TEncrypt() = delete;

    // Works on the bytes of the text as the program holds it (UTF-8). On every valid UTF-8
    // text without a zero byte it is its own inverse, and its result holds no zero byte,
    // CR or LF and ends in no blank or tab; it begins with a blank only when the text
    // begins with one of the characters U+0580 to U+05BF.
    static std::string Crypt(std::string_view text);
};
