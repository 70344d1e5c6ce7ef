#include "db/gbk_length.h"

#include <iconv.h>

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

}  // namespace

size_t GbkByteLength(std::string_view text) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        // ASCII stays one byte; only the other characters need the conversion.
        bytes += end - i == 1 ? 1 : GbkBytesOfCharacter(text.substr(i, end - i));
        i = end;
    }
    return bytes;
}

}  // namespace db
