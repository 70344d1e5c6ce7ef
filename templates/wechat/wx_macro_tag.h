// The start and end markers of the WeChat generated content ("{{x.DATA}}start" and
// "{{x.DATA}}end") and how they pair up.
#pragma once

#include <cstdint>
#include <string>

#include "wx_macro_text.h"

// One marker found in the generated content.
class TWXMacroTag {
public:
    std::string Text;       // the marker's macro text, "{{" through "}}"; empty when clear
    uint8_t Kind = 0;       // 0 clear, 1 start marker, 2 end marker
    int32_t Position = 0;   // 1-based position of the marker's first "{"
    int32_t Spare = 0;

    bool IsSet() const { return !Text.empty(); }
};

void AssignTag(TWXMacroTag& target, const TWXMacroTag& source);
void ClearTag(TWXMacroTag& tag);

namespace templates {

// The macro text of every complete pair in order of appearance, duplicates kept. A pair is
// a marker followed, with no marker between, by the other kind of marker of the same macro;
// pairs do not nest. ok is false with reason "微信宏格式不正确" for a malformed "{{...}"
// and "微信宏开始标识和结束标识不匹配" for markers that do not pair; the pairs found
// before a format error are returned.
MacroList CheckWxContent(const std::string& content, bool& ok, std::string& reason);

}  // namespace templates
