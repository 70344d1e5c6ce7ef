// A date pattern of a template parameter: text with the tokens of the date editor, each
// standing for a part of the date it formats: <yyyy> the year (2009), <yy> its last two
// digits (09), <mm> the month (02), <fmmm> the month without a leading zero (2), <dd> the
// day (05), <fmdd> the day without a leading zero (5). Tokens are read without regard to
// the case of their letters; any other text, other "<...>" included, stands as written.
#pragma once

#include <string>
#include <vector>

#include "platform_schema.h"

namespace schema {

class SCHEMA_API DatePattern {
public:
    explicit DatePattern(const std::string& pattern);

    // A date "yyyymmdd" as the pattern writes it; any other value as it stands.
    std::string Format(const std::string& value) const;

private:
    enum class Part { Literal, Year, ShortYear, Month, PlainMonth, Day, PlainDay };
    struct Piece {
        Part part = Part::Literal;
        std::string literal;
    };

    std::vector<Piece> pieces_;
};

}  // namespace schema
