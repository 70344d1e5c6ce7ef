// Letter case as the database sees it in names: only the ASCII letters fold, so the bytes
// of any other text stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace db {

inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

inline std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

// For maps keyed by names, letter case ignored; a string_view finds a key without a copy.
struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const {
        size_t hash = 14695981039346656037ull;
        for (char c : name) hash = (hash ^ size_t(static_cast<unsigned char>(UpperAscii(c)))) * 1099511628211ull;
        return hash;
    }
};
struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

}  // namespace db
