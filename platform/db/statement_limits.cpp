#include "statement_limits.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "db/column_limits.h"
#include "db/db_error.h"

namespace db {

namespace {

bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words, marks and single characters of a statement; literals, quoted names and
// comments are one token of their own, which matches no word.
struct Token {
    enum class Kind { Word, Mark, Other } kind = Kind::Other;
    std::string_view text;
    size_t position = 0;   // of a mark
};

std::vector<Token> Tokens(const StatementText& text) {
    const std::string_view sql = text.sql();
    std::vector<Token> tokens;
    auto mark = text.Marks().begin();
    size_t i = 0;
    while (i < sql.size()) {
        if (IsBlank(sql[i])) {
            ++i;
        } else if (mark != text.Marks().end() && mark->offset == i) {
            tokens.push_back({Token::Kind::Mark, sql.substr(i, mark->length), mark->position});
            i += mark->length;
            ++mark;
        } else if (const size_t end = PastMarkFree(sql, i); end != i) {
            tokens.push_back({Token::Kind::Other, sql.substr(i, end - i)});
            i = end;
        } else if (IsWordStart(sql[i])) {
            size_t end = i + 1;
            while (end < sql.size() && IsWordChar(sql[end])) ++end;
            tokens.push_back({Token::Kind::Word, sql.substr(i, end - i)});
            i = end;
        } else {
            tokens.push_back({Token::Kind::Other, sql.substr(i, 1)});
            ++i;
        }
    }
    return tokens;
}

// Reads the tokens of an insert or update from the start.
class Reader {
public:
    explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return at_ >= tokens_.size() || tokens_[at_].text == ";"; }
    bool Take(std::string_view text) {
        if (AtEnd() || !EqualsIgnoreCase(tokens_[at_].text, text)) return false;
        ++at_;
        return true;
    }
    std::optional<std::string_view> TakeWord() {
        if (AtEnd() || tokens_[at_].kind != Token::Kind::Word) return std::nullopt;
        return tokens_[at_++].text;
    }
    // One value up to a "," or ")" outside parentheses, or the word "where": the position
    // of its value when it is a mark alone, else none.
    std::optional<size_t> TakeValue() {
        const size_t start = at_;
        int depth = 0;
        for (; !AtEnd(); ++at_) {
            const std::string_view t = tokens_[at_].text;
            if (depth == 0 && (t == "," || t == ")" || EqualsIgnoreCase(t, "where"))) break;
            if (t == "(") ++depth;
            if (t == ")") --depth;
        }
        if (at_ != start + 1 || tokens_[start].kind != Token::Kind::Mark) return std::nullopt;
        return tokens_[start].position;
    }

private:
    std::vector<Token> tokens_;
    size_t at_ = 0;
};

struct WrittenColumn {
    std::string_view name;
    std::optional<size_t> position;
};

struct Written {
    std::string_view table;
    std::vector<WrittenColumn> columns;   // empty names: the layout's columns in order
};

// "insert into T [(c, ...)] values (v, ...)"
std::optional<Written> InsertValues(Reader& reader) {
    if (!reader.Take("into")) return std::nullopt;
    Written written;
    const std::optional<std::string_view> table = reader.TakeWord();
    if (!table) return std::nullopt;
    written.table = *table;
    std::vector<std::string_view> names;
    if (reader.Take("(")) {
        do {
            const std::optional<std::string_view> name = reader.TakeWord();
            if (!name) return std::nullopt;
            names.push_back(*name);
        } while (reader.Take(","));
        if (!reader.Take(")")) return std::nullopt;
    }
    if (!reader.Take("values") || !reader.Take("(")) return std::nullopt;
    size_t index = 0;
    do {
        const std::optional<size_t> position = reader.TakeValue();
        written.columns.push_back({index < names.size() ? names[index] : std::string_view(), position});
        ++index;
    } while (reader.Take(","));
    if (!reader.Take(")") || (!names.empty() && names.size() != written.columns.size())) return std::nullopt;
    return written;
}

// "update T set c = v, ... [where ...]"
std::optional<Written> UpdateSet(Reader& reader) {
    Written written;
    const std::optional<std::string_view> table = reader.TakeWord();
    if (!table || !reader.Take("set")) return std::nullopt;
    written.table = *table;
    do {
        const std::optional<std::string_view> name = reader.TakeWord();
        if (!name || !reader.Take("=")) return std::nullopt;
        written.columns.push_back({*name, reader.TakeValue()});
    } while (reader.Take(","));
    return written;
}

std::optional<Written> WrittenColumns(const StatementText& text) {
    Reader reader(Tokens(text));
    if (reader.Take("insert")) return InsertValues(reader);
    if (reader.Take("update")) return UpdateSet(reader);
    return std::nullopt;
}

}  // namespace

StatementLimits::StatementLimits(const StatementText& text) {
    if (text.Marks().empty()) return;
    const std::optional<Written> written = WrittenColumns(text);
    if (!written) return;
    layout_ = FindTableLayout(written->table);
    if (!layout_) return;
    for (size_t i = 0; i < written->columns.size(); ++i) {
        const WrittenColumn& column = written->columns[i];
        if (!column.position) continue;
        if (column.name.empty()) {
            if (i < layout_->table.columns.size()) limited_.push_back({i, *column.position});
            continue;
        }
        const auto found = layout_->columnIndex.find(column.name);
        if (found != layout_->columnIndex.end()) limited_.push_back({found->second, *column.position});
    }
    std::sort(limited_.begin(), limited_.end(),
              [](const LimitedValue& a, const LimitedValue& b) { return a.column < b.column; });
}

void StatementLimits::Check(BoundValues values) const {
    for (const LimitedValue& limited : limited_) {
        const ColumnDef& column = layout_->table.columns[limited.column];
        if (const std::optional<ColumnLimitBreach> breach = FindColumnLimitBreach(column, *values[limited.position]))
            throw DbError(ColumnLimitMessage(layout_->table.name, *breach));
    }
}

}  // namespace db
