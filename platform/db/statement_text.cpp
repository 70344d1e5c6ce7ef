/*
 * Scans a statement once from left to right and records each ":name" mark with its offset, length
 * and position. PastMarkFree jumps over the pieces that hold no mark, and the constructor looks
 * for a mark only where nothing was skipped. Later lookups by name use the map filled during that
 * scan.
 */
#include "db/statement_text.h"

namespace db {

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the text quoted from position start (a quote character) ends: past the closing
// quote, a doubled quote standing for itself.
size_t PastQuoted(std::string_view sql, size_t start) {
    const char quote = sql[start];
    size_t i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed quote takes the rest of the text, so nothing after it counts as a mark.
    return sql.size();
}

// A dollar quote "$tag$" opening at start, or the empty view when there is none there.
std::string_view DollarTag(std::string_view sql, size_t start) {
    size_t i = start + 1;
    if (i < sql.size() && sql[i] >= '0' && sql[i] <= '9') return {};   // $1 is a parameter
    while (i < sql.size() && IsNameChar(sql[i])) ++i;
    if (i >= sql.size() || sql[i] != '$') return {};
    return sql.substr(start, i + 1 - start);
}

}  // namespace

size_t PastMarkFree(std::string_view sql, size_t i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') return PastQuoted(sql, i);
    if (c == '-' && sql.substr(i).starts_with("--")) {
        const size_t end = sql.find('\n', i);
        return end == std::string_view::npos ? sql.size() : end;
    }
    if (c == '/' && sql.substr(i).starts_with("/*")) {
        const size_t end = sql.find("*/", i + 2);
        return end == std::string_view::npos ? sql.size() : end + 2;
    }
    // A "$" right after a name character belongs to that name, so "a$b$" opens no dollar quote.
    if (c == '$' && (i == 0 || !IsNameChar(sql[i - 1]))) {
        const std::string_view tag = DollarTag(sql, i);
        if (tag.empty()) return i;
        const size_t end = sql.find(tag, i + tag.size());
        return end == std::string_view::npos ? sql.size() : end + tag.size();
    }
    // Both colons are passed at once; otherwise the second one in "x::int" would be read as the
    // start of a mark ":int".
    if (c == ':' && sql.substr(i).starts_with("::")) return i + 2;
    return i;
}

StatementText::StatementText(std::string sql) : sql_(std::move(sql)) {
    const std::string_view text = sql_;
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t end = PastMarkFree(text, i); end != i) {
            i = end;
            continue;
        }
        // A colon with no name character after it, as in ":=", is ordinary text.
        if (text[i] != ':' || i + 1 >= text.size() || !IsNameChar(text[i + 1])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        const std::string_view name = text.substr(i + 1, end - i - 1);
        // In "a = :x or b = :X" both marks get position 0 and names_ holds only "x", because the
        // map ignores letter case.
        auto [found, added] = positions_.try_emplace(std::string(name), names_.size());
        if (added) names_.emplace_back(name);
        marks_.push_back({i, end - i, found->second});
        i = end;
    }
}

std::optional<size_t> StatementText::Position(std::string_view name) const {
    const auto found = positions_.find(name);
    if (found == positions_.end()) return std::nullopt;
    return found->second;
}

}  // namespace db
