/*
 * Converts the text to GBK and tallies the bytes: "A中" is one visible ASCII byte plus two halves,
 * so it counts 2.
 */
#include "message_char_count.h"

#include "shared/text/gbk.h"

namespace templates {

int MessageCharCount(std::string_view utf8) {
    int single = 0, halves = 0;
    for (const char c : gbk::FromUtf8(utf8)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7F)
            ++halves;
        else if (byte >= 0x21)
            ++single;
    }
    return single + halves / 2;
}

}  // namespace templates
