#include "date_pattern.h"

#include <string_view>
#include <utility>

#include "db/ascii_case.h"

namespace schema {

namespace {

bool IsDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The month and day of a "yyyymmdd" that names a day of the calendar's range.
bool IsDate(const std::string& value) {
    if (value.size() != 8 || !IsDigits(value)) return false;
    const int month = std::stoi(value.substr(4, 2));
    const int day = std::stoi(value.substr(6, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string WithoutLeadingZero(const std::string& twoDigits) {
    return twoDigits[0] == '0' ? twoDigits.substr(1) : twoDigits;
}

}  // namespace

DatePattern::DatePattern(const std::string& pattern) {
    static const std::pair<const char*, Part> tokens[] = {
        {"<yyyy>", Part::Year},       {"<yy>", Part::ShortYear}, {"<mm>", Part::Month},
        {"<fmmm>", Part::PlainMonth}, {"<dd>", Part::Day},       {"<fmdd>", Part::PlainDay}};
    size_t from = 0;
    while (from < pattern.size()) {
        bool tokenFound = false;
        for (const auto& [token, part] : tokens) {
            const std::string_view name(token);
            if (!db::EqualsIgnoreCase(std::string_view(pattern).substr(from, name.size()), name)) continue;
            pieces_.push_back({part, {}});
            from += name.size();
            tokenFound = true;
            break;
        }
        if (tokenFound) continue;
        if (pieces_.empty() || pieces_.back().part != Part::Literal) pieces_.push_back({});
        pieces_.back().literal += pattern[from++];
    }
}

std::string DatePattern::Format(const std::string& value) const {
    if (!IsDate(value)) return value;
    const std::string year = value.substr(0, 4), month = value.substr(4, 2), day = value.substr(6, 2);
    std::string out;
    for (const Piece& piece : pieces_) {
        switch (piece.part) {
        case Part::Literal:
            out += piece.literal;
            break;
        case Part::Year:
            out += year;
            break;
        case Part::ShortYear:
            out += year.substr(2);
            break;
        case Part::Month:
            out += month;
            break;
        case Part::PlainMonth:
            out += WithoutLeadingZero(month);
            break;
        case Part::Day:
            out += day;
            break;
        case Part::PlainDay:
            out += WithoutLeadingZero(day);
            break;
        }
    }
    return out;
}

}  // namespace schema
