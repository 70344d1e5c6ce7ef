/*
 * Takes placeholders out of a text by cutting off one stretch up to "}}" after another, compares
 * lists of them, and tests or writes colour texts. The extracted lists are what the comparison
 * works on, item by item and byte by byte. Nothing is kept between calls.
 */
#include "wx_macro_text.h"

#include <algorithm>
#include <cstdio>

namespace templates {

namespace {

constexpr std::string_view kPlaceholderEnd = ".DATA}}";

// Changes ASCII letters only and keeps the length, so an offset found in the result also fits the
// original text.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The candidate qualifies when its first ".DATA}}" found regardless of case is written
// exactly so, which leaves only candidates ending in the upper-case suffix.
bool IsPlaceholder(const std::string& candidate) {
    const size_t at = Upper(candidate).find(kPlaceholderEnd);
    return at != std::string::npos && candidate.compare(at, kPlaceholderEnd.size(), kPlaceholderEnd) == 0;
}

}  // namespace

MacroList ExtractWxMacros(const std::string& text) {
    MacroList found;
    std::string rest = text;
    for (;;) {
        // In "{{{a.DATA}}" open moves from 0 to 1, which gives "{{a.DATA}}" without the extra
        // brace.
        size_t open = rest.find("{{");
        const size_t close = rest.find("}}");
        if (open == std::string::npos || close == std::string::npos) break;
        // One step only: of several "{{" before the "}}", the second one is taken.
        if (const size_t next = rest.find("{{", open + 1); next != std::string::npos && next < close) open = next;
        if (open < close) {
            std::string candidate = rest.substr(open, close + 2 - open);
            if (IsPlaceholder(candidate)) found.push_back(std::move(candidate));
        }
        // Cutting through the "}}" shortens the text in each round, so the loop ends; a "}}"
        // standing before the "{{" is dropped here without giving a candidate.
        rest.erase(0, close + 2);
    }
    return found;
}

void CompareMacroLists(const MacroList& listA, const MacroList& listB, const std::string& mode,
                       std::string& found) {
    found.clear();
    if (mode == "1") {
        for (size_t i = 0; i < listA.size(); ++i)
            for (size_t j = 0; j < listA.size(); ++j)
                if (i != j && listA[i] == listA[j]) {
                    found = listA[i];
                    return;
                }
    } else if (mode == "2") {
        for (const std::string& item : listA)
            if (std::find(listB.begin(), listB.end(), item) == listB.end()) {
                found = item;
                return;
            }
    }
}

bool IsColorCode(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

std::string ColorToHtml(uint32_t color) {
    // Seven characters and the terminating zero fill the buffer; 0x773117 gives "#173177", and
    // bits above the low 24 are ignored.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

}  // namespace templates
