#include "gbk.h"

#include <iconv.h>

#include <cerrno>
#include <algorithm>

namespace gbk {

namespace {

// iconv descriptors are not safe to share between threads: one per thread and direction.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() { if (cd_ != iconv_t(-1)) iconv_close(cd_); }

    // Converts in, replacing each sequence the target lacks (or the source garbles) by
    // `replacement` and skipping the offending source bytes.
    std::string Convert(std::string_view in, std::string_view replacement, size_t skipUnit) {
        std::string out;
        if (cd_ == iconv_t(-1)) return std::string(in);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            if (r != size_t(-1)) break;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: one bad character (or a truncated one at the end).
            out.append(replacement);
            size_t skip = std::min(srcLeft, skipUnit == 0 ? Utf8Length(src, srcLeft) : skipUnit);
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        return out;
    }

private:
    static size_t Utf8Length(const char* p, size_t left) {
        unsigned char c = static_cast<unsigned char>(*p);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A lead byte whose continuation bytes are missing counts as one byte.
        for (size_t i = 1; i < n; ++i)
            if (i >= left || (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
        return n;
    }

    iconv_t cd_;
};

}  // namespace

std::string FromUtf8(std::string_view utf8) {
    thread_local Converter toGbk("GBK", "UTF-8");
    return toGbk.Convert(utf8, "?", 0);
}

std::string ToUtf8(std::string_view gbkBytes) {
    thread_local Converter fromGbk("UTF-8", "GBK");
    return fromGbk.Convert(gbkBytes, "\xEF\xBF\xBD", 1);
}

}  // namespace gbk
