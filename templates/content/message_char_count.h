// The character count shown over the SMS and WeChat content editors, taken over the GBK
// bytes of the text as the platform counts message length.
#pragma once

#include <string_view>

namespace templates {

// Visible ASCII bytes (0x21 to 0x7E) count 1 each; bytes of 0x7F and above count one half
// each, the halves summed and then rounded down; blanks and control bytes count nothing.
int MessageCharCount(std::string_view utf8);

}  // namespace templates
