// The one place where text changes between UTF-8 (inside the program) and GBK (the bytes
// of the system's own files and of message texts).
#pragma once

#include <string>
#include <string_view>

namespace gbk {

// Never fails: a character GBK lacks becomes "?".
std::string FromUtf8(std::string_view utf8);
// Never fails: a byte sequence that is no GBK becomes U+FFFD.
std::string ToUtf8(std::string_view gbkBytes);
// A text's length in GBK bytes is the database layer's rule: db::GbkByteLength.

}  // namespace gbk
