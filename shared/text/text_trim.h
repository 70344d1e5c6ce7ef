// Trimming as the platform's string routines do it: blanks and control bytes
// (every byte up to 0x20) at both ends.
#pragma once

#include <string>
#include <string_view>

namespace velto {

inline std::string TrimBlanksAndControls(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace velto
