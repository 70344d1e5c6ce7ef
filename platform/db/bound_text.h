// What a text value must be to reach a statement: UTF-8 without NUL bytes, as every text
// inside the program is. Both drivers refuse any other text the same way, before it is
// sent, so that no engine cuts it at a NUL or stores bytes the other would refuse.
#pragma once

#include <string_view>

namespace db {

// Raises DbError naming the parameter when the text holds a NUL byte or is not UTF-8.
void CheckBoundText(std::string_view text, std::string_view parameter);

}  // namespace db
