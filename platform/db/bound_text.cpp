#include "db/bound_text.h"

#include <string>

#include "db/db_error.h"

namespace db {

namespace {

// Where the UTF-8 sequence beginning at i ends; 0 when none begins there (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t SequenceEnd(std::string_view text, size_t i) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    const unsigned lead = byte(i);
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;   // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return i + length;
}

}  // namespace

void CheckBoundText(std::string_view text, std::string_view parameter) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) throw DbError("The text given for :" + std::string(parameter) + " holds a NUL byte");
        if (c < 0x80) {
            ++i;
            continue;
        }
        const size_t end = SequenceEnd(text, i);
        if (!end) throw DbError("The text given for :" + std::string(parameter) + " is not valid UTF-8");
        i = end;
    }
}

}  // namespace db
