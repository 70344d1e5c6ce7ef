#include "random_texts.h"

namespace configtest {

namespace {

int Pick(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

std::string Printable(std::mt19937& rng, int maxLength) {
    std::string text;
    for (int n = Pick(rng, 0, maxLength); n > 0; --n) text += char(Pick(rng, 0x20, 0x7E));
    return text;
}

std::string Chinese(std::mt19937& rng, int maxLength) {
    std::string text;
    for (int n = Pick(rng, 1, maxLength); n > 0; --n)
        text += Pick(rng, 0, 3) == 0 ? std::string(1, char(Pick(rng, 0x21, 0x7E))) : Utf8(char32_t(Pick(rng, 0x4E00, 0x9FA5)));
    return text;
}

}  // namespace

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string RandomConnectionString(std::mt19937& rng) {
    switch (Pick(rng, 0, 2)) {
        case 0:
            return Printable(rng, 120);
        case 1:
            return "Provider=OraOLEDB.Oracle.1;Data Source=" + Chinese(rng, 12) + ";User ID=" + Chinese(rng, 8) +
                   ";Password=" + Chinese(rng, 10);
        default: {
            const std::string password = "Password=" + Printable(rng, 24) + ";";
            const std::string user = "User ID=" + Printable(rng, 12) + ";";
            const std::string source = "Data Source=" + Printable(rng, 16);
            const std::string provider = "Provider=MSDAORA.1;";
            return Pick(rng, 0, 1) ? provider + password + user + source : provider + user + password + source;
        }
    }
}

std::string RandomUtf8(std::mt19937& rng, size_t maxCharacters) {
    std::string text;
    for (size_t n = size_t(Pick(rng, 0, int(maxCharacters))); n > 0; --n) {
        // Each length of encoding equally often, so the rarer lead bytes are met too.
        static constexpr char32_t ranges[][2] = {{1, 0x7F}, {0x80, 0x7FF}, {0x800, 0xFFFF}, {0x10000, 0x10FFFF}};
        const auto& range = ranges[Pick(rng, 0, 3)];
        char32_t c = char32_t(Pick(rng, int(range[0]), int(range[1])));
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        text += Utf8(c);
    }
    return text;
}

}  // namespace configtest
