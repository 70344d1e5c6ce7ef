/*
 * Works out which columns the given values of a write go to and holds those values against the
 * limits in the registered table layout. The constructor splits the text into tokens, and a reader
 * walks them as an insert or an update, leaving a StatementWrite with its own copies of what it
 * found. Resolve turns that into pairs of layout column and value position, or into a refusal, and
 * the result stays in use until the registry's version changes. Refusal then goes through those
 * pairs for each set of values, and Check throws the message Refusal returns.
 */
#include "db/statement_limits.h"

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

// The words, quoted names, marks and single characters of a statement; a literal is one
// token of its own, which matches no word, and comments are left out.
struct Token {
    enum class Kind { Word, Quoted, Mark, Other } kind = Kind::Other;
    std::string_view text;   // of a quoted name: between its quotes
    size_t position = 0;     // of a mark
};

std::vector<Token> Tokens(const StatementText& text) {
    const std::string_view sql = text.sql();
    std::vector<Token> tokens;
    // The marks are stored in the order of the text, so one iterator moving along with i is enough
    // to recognise them.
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
            const std::string_view piece = sql.substr(i, end - i);
            // A quoted name loses its quotes but keeps its own kind, so that a column called "set"
            // is not taken for the keyword. A literal keeps its quotes, so 'where' does not equal
            // the word where.
            if (piece.starts_with('"') && piece.size() >= 2)
                tokens.push_back({Token::Kind::Quoted, piece.substr(1, piece.size() - 2)});
            else if (!piece.starts_with("--") && !piece.starts_with("/*"))
                tokens.push_back({Token::Kind::Other, piece});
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

bool IsName(const Token& token) { return token.kind == Token::Kind::Word || token.kind == Token::Kind::Quoted; }

// Reads the tokens of an insert or update from the start.
class Reader {
public:
    explicit Reader(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool AtEnd() const { return at_ >= tokens_.size(); }
    // A keyword, never a quoted name.
    bool Take(std::string_view text) {
        if (AtEnd() || tokens_[at_].kind == Token::Kind::Quoted || !EqualsIgnoreCase(tokens_[at_].text, text))
            return false;
        ++at_;
        return true;
    }
    bool Peek(std::string_view text) const {
        return !AtEnd() && tokens_[at_].kind == Token::Kind::Word && EqualsIgnoreCase(tokens_[at_].text, text);
    }
    // A name, plain or quoted, with what stands before it ("main.t", "s"."t"): its last part.
    std::optional<std::string_view> TakeName() {
        if (AtEnd() || !IsName(tokens_[at_])) return std::nullopt;
        std::string_view name = tokens_[at_++].text;
        // Each further part replaces the one before it, so "main.t" yields t; a dot with no name
        // after it is left unread.
        while (at_ + 1 < tokens_.size() && tokens_[at_].text == "." && IsName(tokens_[at_ + 1])) {
            name = tokens_[at_ + 1].text;
            at_ += 2;
        }
        return name;
    }
    // One value up to a "," or ")" outside parentheses, or the word "where".
    WrittenColumn TakeValue() {
        WrittenColumn value;
        const size_t start = at_;
        int depth = 0;
        for (; !AtEnd(); ++at_) {
            const Token& t = tokens_[at_];
            // Only separators at depth 0 end the value: in "nvl(:a, 0), :b" the first comma is
            // inside the parentheses and the second one ends the value.
            if (depth == 0 && (t.text == "," || t.text == ")" || (t.kind == Token::Kind::Word && EqualsIgnoreCase(t.text, "where"))))
                break;
            if (t.text == "(") ++depth;
            if (t.text == ")") --depth;
            if (t.kind == Token::Kind::Mark) value.holdsMarks = true;
        }
        // The position is set only when the whole value is a single mark. For ":a" it is known;
        // "(:a)" and ":a + 1" only set holdsMarks, because what reaches the column is then not
        // simply the given value.
        if (at_ == start + 1 && tokens_[start].kind == Token::Kind::Mark) value.position = tokens_[start].position;
        return value;
    }
    // Whether a given value stands in what is left.
    bool MarksLeft() const {
        for (size_t i = at_; i < tokens_.size(); ++i)
            if (tokens_[i].kind == Token::Kind::Mark) return true;
        return false;
    }

private:
    const std::vector<Token>& tokens_;
    size_t at_ = 0;
};

// "[or word] into T [(c, ...)] values (v, ...) [, (v, ...) ...]", after "insert" or "replace";
// what follows the values holds no given value.
bool ReadInsertValues(Reader& reader, StatementWrite& write) {
    // Covers forms such as "insert or replace into" and "insert or ignore into"; the word after
    // "or" makes no difference to the columns written.
    if (reader.Take("or") && !reader.TakeName()) return false;
    if (!reader.Take("into")) return false;
    const std::optional<std::string_view> table = reader.TakeName();
    if (!table) return false;
    write.table = *table;
    std::vector<std::string_view> names;
    if (reader.Take("(")) {
        do {
            const std::optional<std::string_view> name = reader.TakeName();
            if (!name) return false;
            names.push_back(*name);
        } while (reader.Take(","));
        if (!reader.Take(")")) return false;
    }
    if (!reader.Take("values")) return false;
    do {
        if (!reader.Take("(")) return false;
        // The index starts again with each row, so "(a, b) values (:x, :y), (:z, 1)" gives the
        // columns a, b, a, b with the indexes 0, 1, 0, 1.
        size_t index = 0;
        do {
            WrittenColumn column = reader.TakeValue();
            column.index = index;
            if (index < names.size()) column.name = names[index];
            else if (!names.empty()) return false;
            write.columns.push_back(std::move(column));
            ++index;
        } while (reader.Take(","));
        // With a column list each row must have exactly as many values as there are names;
        // otherwise a value could be matched to the wrong column.
        if (!reader.Take(")") || (!names.empty() && names.size() != index)) return false;
    } while (reader.Take(","));
    // A mark after the values, as in "on conflict (a) do update set b = :y", may write a column
    // too, so it makes the statement unreadable.
    return !reader.MarksLeft();
}

// "T [[as] alias] set c = v, ... [where ...]", after "update"; the columns may be qualified.
bool ReadUpdateSet(Reader& reader, StatementWrite& write) {
    reader.Take("only");
    const std::optional<std::string_view> table = reader.TakeName();
    if (!table) return false;
    write.table = *table;
    // Any other token here must be an alias, with or without "as"; a quoted "set" counts as an
    // alias as well.
    if (!reader.Peek("set")) {
        reader.Take("as");
        if (!reader.TakeName()) return false;
    }
    if (!reader.Take("set")) return false;
    do {
        const std::optional<std::string_view> name = reader.TakeName();
        if (!name || !reader.Take("=")) return false;
        WrittenColumn column = reader.TakeValue();
        column.name = *name;
        write.columns.push_back(std::move(column));
    } while (reader.Take(","));
    // Marks after "where" only select rows and write nothing, so they are not read.
    return reader.AtEnd() || reader.Take("where");
}

bool IsWriteWord(std::string_view word) {
    for (std::string_view write : {"insert", "replace", "update", "merge", "upsert"})
        if (EqualsIgnoreCase(word, write)) return true;
    return false;
}

// What a statement with given values writes; none when it writes no table.
std::optional<StatementWrite> WriteOf(const StatementText& text) {
    // The tokens are views into the text; whatever goes into the StatementWrite is copied, as it
    // is kept after this call.
    const std::vector<Token> tokens = Tokens(text);
    if (tokens.empty() || tokens[0].kind != Token::Kind::Word) return std::nullopt;
    const std::string_view first = tokens[0].text;
    bool writes = IsWriteWord(first);
    // After "with" the writing word can stand anywhere behind the common table expressions, so all
    // words are searched. The reader follows no such statement, which leaves it unreadable and its
    // table empty.
    if (EqualsIgnoreCase(first, "with"))
        for (const Token& token : tokens) writes = writes || (token.kind == Token::Kind::Word && IsWriteWord(token.text));
    if (!writes) return std::nullopt;

    StatementWrite write;
    write.sql = text.sql();
    Reader reader(tokens);
    if (reader.Take("insert") || reader.Take("replace"))
        write.readable = ReadInsertValues(reader, write);
    else if (reader.Take("update"))
        write.readable = ReadUpdateSet(reader, write);
    if (!write.readable) {
        write.columns.clear();
        // Plain words are collected too, keywords included, since nothing here tells which of them
        // are tables; Resolve looks them up when no table was read.
        for (const Token& token : tokens)
            if (IsName(token)) write.names.emplace_back(token.text);
    }
    return write;
}

std::string Unreadable(const std::string& table, const std::string& sql) {
    return "The statement writes given values to the table " + ToUpperAscii(table) +
           " in a form whose column limits cannot be checked; it was not run: " + sql;
}

}  // namespace

StatementLimits::StatementLimits(const StatementText& text) {
    // Without marks write_ stays empty and Refusal returns at once.
    if (!text.Marks().empty()) write_ = WriteOf(text);
}

StatementLimits::StatementLimits(const std::string& table, const std::vector<std::string>& columns) {
    StatementWrite write;
    write.readable = true;
    write.table = table;
    // The value at position i goes straight to column i, so this write is always readable and
    // needs no SQL text for a refusal.
    for (size_t i = 0; i < columns.size(); ++i) write.columns.push_back({columns[i], i, i, true});
    write_ = std::move(write);
}

void StatementLimits::Resolve() const {
    // The version is read before the layouts are looked up, so a layout registered in between
    // leads to another Resolve at the next check.
    seen_ = TableLayoutsVersion();
    layout_ = nullptr;
    limited_.clear();
    refusal_.clear();
    if (!write_->readable) {
        // When the table was read, it alone decides; other names in the statement do not cause a
        // refusal.
        if (!write_->table.empty()) {
            if (FindTableLayout(write_->table)) refusal_ = Unreadable(write_->table, write_->sql);
            return;
        }
        for (const std::string& name : write_->names)
            if (FindTableLayout(name)) {
                refusal_ = Unreadable(name, write_->sql);
                return;
            }
        return;
    }
    layout_ = FindTableLayout(write_->table);
    // A table without a layout has no limits to hold: limited_ stays empty and the values pass.
    if (!layout_) return;
    for (const WrittenColumn& column : write_->columns) {
        if (column.holdsMarks && !column.position) {
            refusal_ = Unreadable(write_->table, write_->sql);
            return;
        }
        if (!column.position) continue;
        if (column.name.empty()) {
            // Without a column list the index in the row is the layout's column; an index past its
            // end gets no check.
            if (column.index < layout_->table.columns.size()) limited_.push_back({column.index, *column.position});
            continue;
        }
        const auto found = layout_->columnIndex.find(column.name);
        if (found != layout_->columnIndex.end()) limited_.push_back({found->second, *column.position});
    }
    // Breaches are to be reported in layout order, with equal columns kept in statement order. For
    // a layout (a, b), "(b, a) values (:x, :y), (:z, :w)" is checked in the order y, w, x, z.
    std::stable_sort(limited_.begin(), limited_.end(),
                     [](const LimitedValue& a, const LimitedValue& b) { return a.column < b.column; });
}

std::optional<std::string> StatementLimits::Refusal(BoundValues values) const {
    if (!write_) return std::nullopt;
    // Before the first check seen_ is empty and so differs from any version, which makes Resolve
    // run.
    if (seen_ != TableLayoutsVersion()) Resolve();
    if (!refusal_.empty()) return refusal_;
    for (const LimitedValue& limited : limited_) {
        // limited_ has entries only while layout_ is set, so the pointer needs no test here.
        const ColumnDef& column = layout_->table.columns[limited.column];
        if (const std::optional<ColumnLimitBreach> breach = FindColumnLimitBreach(column, *values[limited.position]))
            return ColumnLimitMessage(layout_->table.name, *breach);
    }
    return std::nullopt;
}

void StatementLimits::Check(BoundValues values) const {
    if (std::optional<std::string> refusal = Refusal(values)) throw DbError(*refusal);
}

}  // namespace db
