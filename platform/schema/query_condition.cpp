#include "query_condition.h"

#include <cctype>
#include <cstdio>

#include "db/ascii_case.h"
#include "db/db_error.h"

namespace schema {

namespace {

enum class TokenType { End, Word, Number, Text, Symbol };

struct Token {
    TokenType type = TokenType::End;
    std::string text;   // a word or symbol as written, a number's digits, a text without its quotes
    size_t position = 0;  // 1-based, for the refusal
};

[[noreturn]] void Refuse(const std::string& reason, size_t position) {
    throw db::DbError("ORA-20001: p_where refused: " + reason + " at position " + std::to_string(position));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr size_t kMaxDigits = 18;   // fits a 64-bit integer

class Lexer {
public:
    explicit Lexer(const std::string& text) : text_(text) {}

    Token Next() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        Token token;
        token.position = at_ + 1;
        if (at_ == text_.size()) return token;
        const char c = text_[at_];
        const size_t start = at_;
        if (IsLetter(c)) {
            while (at_ < text_.size() && (IsLetter(text_[at_]) || IsDigit(text_[at_]))) ++at_;
            token.type = TokenType::Word;
        } else if (IsDigit(c)) {
            while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
            if (at_ - start > kMaxDigits) Refuse("number too long", token.position);
            if (at_ < text_.size() && IsLetter(text_[at_])) Refuse("malformed number", token.position);
            token.type = TokenType::Number;
        } else if (c == '\'') {
            const size_t close = text_.find('\'', start + 1);
            if (close == std::string::npos) Refuse("unterminated text", token.position);
            // A doubled quote would be a quote inside the text.
            if (close + 1 < text_.size() && text_[close + 1] == '\'') Refuse("quote inside text", token.position);
            token.type = TokenType::Text;
            token.text = text_.substr(start + 1, close - start - 1);
            at_ = close + 1;
            return token;
        } else {
            static const char* const symbols[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "(", ")", ","};
            for (const char* symbol : symbols) {
                const std::string s(symbol);
                if (text_.compare(start, s.size(), s) == 0) {
                    at_ += s.size();
                    token.type = TokenType::Symbol;
                    token.text = s;
                    return token;
                }
            }
            Refuse("unexpected character", token.position);
        }
        token.text = text_.substr(start, at_ - start);
        return token;
    }

private:
    const std::string& text_;
    size_t at_ = 0;
};

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The digits of text at [from, from + count) as a number, or -1 when they are not all digits.
int DigitsAt(const std::string& text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The date as "yyyy-mm-dd hh:mm:ss", from a text in one of the two formats.
std::string CanonicalDate(const std::string& date, const std::string& format, size_t position) {
    const std::string upper = db::ToUpperAscii(format);
    const bool withTime = upper == "YYYY-MM-DD HH24:MI:SS";
    if (!withTime && upper != "YYYY-MM-DD") Refuse("unknown date format", position);
    const size_t length = withTime ? 19 : 10;
    if (date.size() != length || date[4] != '-' || date[7] != '-' ||
        (withTime && (date[10] != ' ' || date[13] != ':' || date[16] != ':')))
        Refuse("date does not match its format", position);
    const int year = DigitsAt(date, 0, 4), month = DigitsAt(date, 5, 2), day = DigitsAt(date, 8, 2);
    int hour = 0, minute = 0, second = 0;
    if (withTime) {
        hour = DigitsAt(date, 11, 2);
        minute = DigitsAt(date, 14, 2);
        second = DigitsAt(date, 17, 2);
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        Refuse("no such date", position);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

class Parser {
public:
    Parser(const std::string& where, const std::vector<ConditionColumn>& columns)
        : lexer_(where), columns_(columns) {
        Advance();
    }

    BoundCondition Parse() {
        while (token_.type != TokenType::End) {
            ExpectWord("and");
            Condition();
        }
        return std::move(bound_);
    }

private:
    void Advance() { token_ = lexer_.Next(); }

    bool AtWord(const char* word) const {
        return token_.type == TokenType::Word && db::EqualsIgnoreCase(token_.text, word);
    }

    void ExpectWord(const char* word) {
        if (!AtWord(word)) Refuse(std::string("'") + word + "' expected", token_.position);
        Advance();
    }

    void ExpectSymbol(const char* symbol) {
        if (token_.type != TokenType::Symbol || token_.text != symbol)
            Refuse(std::string("'") + symbol + "' expected", token_.position);
        Advance();
    }

    const ConditionColumn& Column() {
        if (token_.type == TokenType::Word)
            for (const ConditionColumn& column : columns_)
                if (db::EqualsIgnoreCase(column.name, token_.text)) {
                    Advance();
                    return column;
                }
        Refuse(token_.type == TokenType::Word ? "unknown column '" + token_.text + "'" : "column expected",
               token_.position);
    }

    std::string Operator() {
        static const char* const operators[] = {"=", "<>", "!=", "<", "<=", ">", ">="};
        if (token_.type == TokenType::Symbol)
            for (const char* op : operators)
                if (token_.text == op) {
                    Advance();
                    return std::string(op) == "!=" ? "<>" : op;
                }
        Refuse("comparison operator expected", token_.position);
    }

    // A literal of the column's kind, as a bound parameter's name.
    std::string Literal(ConditionKind kind) {
        const size_t position = token_.position;
        db::Value value;
        ConditionKind found;
        if (token_.type == TokenType::Number) {
            found = ConditionKind::Integer;
            value = db::Value(token_.text).AsInteger();
            Advance();
        } else if (token_.type == TokenType::Text) {
            found = ConditionKind::Text;
            value = token_.text;
            Advance();
        } else if (AtWord("to_date")) {
            found = ConditionKind::Date;
            Advance();
            ExpectSymbol("(");
            const std::string date = TextToken();
            ExpectSymbol(",");
            const std::string format = TextToken();
            ExpectSymbol(")");
            value = CanonicalDate(date, format, position);
        } else {
            Refuse("literal expected", position);
        }
        if (found != kind) Refuse("literal of another kind than its column", position);
        const std::string name = "w" + std::to_string(bound_.params.size() + 1);
        bound_.params.push_back({name, std::move(value)});
        return ":" + name;
    }

    std::string TextToken() {
        if (token_.type != TokenType::Text) Refuse("quoted text expected", token_.position);
        std::string text = token_.text;
        Advance();
        return text;
    }

    void Condition() {
        std::string operand;
        const ConditionColumn* column = nullptr;
        if (AtWord("nvl")) {
            Advance();
            ExpectSymbol("(");
            column = &Column();
            ExpectSymbol(",");
            const std::string fallback = Literal(column->kind);
            ExpectSymbol(")");
            operand = "coalesce(" + column->expression + ", " + fallback + ")";
        } else {
            column = &Column();
            operand = column->expression;
        }
        const std::string op = Operator();
        bound_.sql += " and " + operand + " " + op + " " + Literal(column->kind);
    }

    Lexer lexer_;
    const std::vector<ConditionColumn>& columns_;
    Token token_;
    BoundCondition bound_;
};

}  // namespace

BoundCondition BindConditions(const std::string& where, const std::vector<ConditionColumn>& columns) {
    return Parser(where, columns).Parse();
}

}  // namespace schema
