#include "shared/config/encrypt.h"

namespace {

// A byte that UTF-8 never uses, and so are its XORs with CR, LF and tab: a valid text
// never meets the key rule, and its scrambled form holds none of those bytes. The XOR with
// a blank is the lead byte 0xD6, which never ends a text; a text that begins with it
// (U+0580 to U+05BF) cannot be stored, and the save refuses it.
constexpr unsigned char kKey = 0xF6;
// What a key byte gives (only a zero byte of the clear text scrambles to the key).
constexpr unsigned char kKeyLetter = 'K';
// The special last bytes are 0xC0 and 0xC1, replaced by '6' and '7': what the XOR gives.
// Any other replacement would break the inverse, for a scrambled text ending in them comes
// from a clear text ending in '6' or '7', and a head cut off before "User ID=" is scrambled
// with its last byte but unscrambled joined to the tail; so that step needs no code here.

}  // namespace

std::string TEncrypt::Crypt(std::string_view text) {
    std::string result(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        result[i] = static_cast<char>(byte == kKey ? kKeyLetter : byte ^ kKey);
    }
    return result;
}
