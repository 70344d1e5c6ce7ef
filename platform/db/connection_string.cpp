/*
 * Splits a connection string into key and value pairs in one left-to-right scan when the object is
 * built. The pairs stay in entries_ in the order read, duplicates included, and Get settles which
 * one counts at lookup. Malformed parts are skipped, so parsing reports no error.
 */
#include "db/connection_string.h"

#include <string_view>

#include "db/ascii_case.h"

namespace db {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

ConnectionString::ConnectionString(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        // Whichever of the two marks comes first decides: in "a;b=1" the ';' at 1 ends a nameless
        // part, and the scan resumes at b.
        size_t equals = text.find_first_of("=;", pos);
        if (equals == std::string::npos || text[equals] == ';') {
            // A part without "=" names nothing.
            pos = equals == std::string::npos ? text.size() : equals + 1;
            continue;
        }
        std::string key = Trimmed(std::string_view(text).substr(pos, equals - pos));
        pos = equals + 1;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;

        std::string value;
        if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
            const char quote = text[pos++];
            while (pos < text.size()) {
                // A doubled quote adds one and stays inside the value, so 'a''b' yields a'b; a
                // single one ends it.
                if (text[pos] == quote) {
                    if (pos + 1 < text.size() && text[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
            size_t end = text.find(';', pos);
            pos = end == std::string::npos ? text.size() : end + 1;
        } else {
            size_t end = text.find(';', pos);
            if (end == std::string::npos) end = text.size();
            value = Trimmed(std::string_view(text).substr(pos, end - pos));
            pos = end + 1;
        }
        // Tested only after the value is consumed, so "=x;b=1" drops x and still reads b.
        if (!key.empty()) entries_.emplace_back(std::move(key), std::move(value));
    }
}

std::string ConnectionString::Get(const std::string& key) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (EqualsIgnoreCase(it->first, key)) return it->second;
    return {};
}

}  // namespace db
