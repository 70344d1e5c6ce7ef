#include "db/gbk_length.h"

#include <iconv.h>

#include <atomic>
#include <cstdint>

namespace db {

namespace {

// Bytes of one UTF-8 character in GBK; 1 for one GBK lacks. One descriptor per thread.
size_t GbkBytesOfCharacter(std::string_view character) {
    struct Descriptor {
        iconv_t cd = iconv_open("GBK", "UTF-8");
        ~Descriptor() { if (cd != iconv_t(-1)) iconv_close(cd); }
    };
    thread_local Descriptor toGbk;
    if (toGbk.cd == iconv_t(-1)) return 2;
    char out[8];
    char* in = const_cast<char*>(character.data());
    size_t inLeft = character.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    iconv(toGbk.cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(toGbk.cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1)) return 1;
    return sizeof out - outLeft;
}

// The code point of a well-formed two- or three-byte UTF-8 character; 0 for any other.
char32_t BmpCodePoint(std::string_view character) {
    const auto byte = [&](size_t i) { return char32_t(static_cast<unsigned char>(character[i])); };
    if (character.size() == 2 && (byte(0) & 0xE0) == 0xC0) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    if (character.size() == 3 && (byte(0) & 0xF0) == 0xE0)
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return 0;
}

// The conversion is asked once per character of the Basic Multilingual Plane in the
// process, since every row written is measured; 0 stands for not asked yet.
size_t CachedGbkBytes(std::string_view character) {
    static std::atomic<uint8_t> known[0x10000];
    const char32_t codePoint = BmpCodePoint(character);
    if (codePoint == 0) return GbkBytesOfCharacter(character);
    std::atomic<uint8_t>& entry = known[codePoint];
    uint8_t bytes = entry.load(std::memory_order_relaxed);
    if (bytes == 0) {
        bytes = uint8_t(GbkBytesOfCharacter(character));
        entry.store(bytes, std::memory_order_relaxed);
    }
    return bytes;
}

}  // namespace

size_t GbkByteLength(std::string_view text) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        // ASCII stays one byte; only the other characters need the conversion.
        bytes += end - i == 1 ? 1 : CachedGbkBytes(text.substr(i, end - i));
        i = end;
    }
    return bytes;
}

}  // namespace db
