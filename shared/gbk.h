// The one place where text changes between UTF-8 (inside the program) and GBK (the bytes
// of the system's own files and of message and column lengths).
#pragma once

#include <string>
#include <string_view>

namespace gbk {

// Never fails: a character GBK lacks becomes "?".
std::string FromUtf8(std::string_view utf8);
// Never fails: a byte sequence that is no GBK becomes U+FFFD.
std::string ToUtf8(std::string_view gbkBytes);
// Length of a UTF-8 text in GBK bytes.
size_t ByteLength(std::string_view utf8);

}  // namespace gbk
