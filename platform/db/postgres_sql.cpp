/*
 * Scans the statement once from left to right, at each position either copying a stretch that
 * cannot hold a parameter or replacing a ":name" mark with the next number. The helpers only
 * measure quoted stretches and dollar tags; the loop copies and advances. A stretch left unclosed
 * runs to the end of the text.
 */
#include "postgres_sql.h"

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
            // 'a'':b' is one literal: ending it at the first inner quote would expose :b as a
            // parameter.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// A dollar quote "$tag$" opening at start, or the empty view when there is none there.
std::string_view DollarTag(std::string_view sql, size_t start) {
    size_t i = start + 1;
    if (i < sql.size() && sql[i] >= '0' && sql[i] <= '9') return {};   // $1 is a parameter
    while (i < sql.size() && IsNameChar(sql[i])) ++i;
    // The tag's name may be empty: "$$" returns both dollar signs, while "$a b" returns the empty
    // view.
    if (i >= sql.size() || sql[i] != '$') return {};
    return sql.substr(start, i + 1 - start);
}

}  // namespace

PostgresStatementText ToPostgresParameters(std::string_view sql) {
    PostgresStatementText result;
    result.sql.reserve(sql.size());
    size_t i = 0;
    const auto copyTo = [&](size_t end) {
        result.sql.append(sql.substr(i, end - i));
        i = end;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            copyTo(PastQuoted(sql, i));
        } else if (c == '-' && sql.substr(i).starts_with("--")) {
            const size_t end = sql.find('\n', i);
            copyTo(end == std::string_view::npos ? sql.size() : end);
        } else if (c == '/' && sql.substr(i).starts_with("/*")) {
            const size_t end = sql.find("*/", i + 2);
            copyTo(end == std::string_view::npos ? sql.size() : end + 2);
        } else if (c == '$' && (i == 0 || !IsNameChar(sql[i - 1])) && !DollarTag(sql, i).empty()) {
            // Only the same tag closes the body, so a "$$" inside $f$ ... $f$ is copied with it. A
            // dollar after a name character, as in a$b$, opens nothing.
            const std::string_view tag = DollarTag(sql, i);
            const size_t end = sql.find(tag, i + tag.size());
            copyTo(end == std::string_view::npos ? sql.size() : end + tag.size());
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            // Both colons go together; left alone, the second one in x::text would read as the
            // parameter "text".
            copyTo(i + 2);
        } else if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
            size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            result.parameterNames.emplace_back(sql.substr(i + 1, end - i - 1));
            // The count after adding is the number: "a = :x or b = :x" gives $1 and $2, with x
            // listed twice.
            result.sql += "$" + std::to_string(result.parameterNames.size());
            i = end;
        } else {
            copyTo(i + 1);
        }
    }
    return result;
}

}  // namespace db
