// Random texts for the property tests of the stored connection string.
#pragma once

#include <random>
#include <string>

namespace configtest {

// The UTF-8 form of one code point.
std::string Utf8(char32_t codePoint);

// A connection string of one of these kinds: printable ASCII, with Chinese text, or an
// OLE DB string whose password holds any printable characters; "User ID=" in some.
std::string RandomConnectionString(std::mt19937& rng);

// Valid UTF-8 of any code points but zero (surrogates excluded).
std::string RandomUtf8(std::mt19937& rng, size_t maxCharacters);

}  // namespace configtest
