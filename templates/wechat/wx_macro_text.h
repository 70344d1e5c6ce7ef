// The WeChat placeholders of a template text ("{{" name ".DATA}}"), lists of them, and the
// colour texts of the WeChat fields ("#" and two upper-case hexadecimal digits each of red,
// green and blue).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace templates {

using MacroList = std::vector<std::string>;

// The placeholders in order of appearance, duplicates kept.
MacroList ExtractWxMacros(const std::string& text);

// mode "1": the first item of listA that occurs again in listA; mode "2": the first item of
// listA missing from listB; empty when there is none or for any other mode.
void CompareMacroLists(const MacroList& listA, const MacroList& listB, const std::string& mode,
                       std::string& found);

// "#" and six hexadecimal digits of either case.
bool IsColorCode(const std::string& text);

// A platform colour value (red in the lowest byte) as colour text.
std::string ColorToHtml(uint32_t color);

}  // namespace templates
