#include "velto_composer.h"

#include <algorithm>

#include "db/ascii_case.h"

namespace schema {

namespace {

int ColumnIndex(const std::vector<std::string>& columns, const std::string& name) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (db::EqualsIgnoreCase(columns[i], name)) return int(i);
    return -1;
}

constexpr std::string_view kPlaceholderEnd = ".DATA}}";

// The generated content's section of a placeholder; false when it has none.
bool FindSection(const std::string& generated, const std::string& placeholder, std::string& section) {
    const std::string start = placeholder + "start";
    const size_t begin = generated.find(start);
    if (begin == std::string::npos) return false;
    const size_t end = generated.find(placeholder + "end", begin + start.size());
    if (end == std::string::npos) return false;
    section = generated.substr(begin + start.size(), end - begin - start.size());
    return true;
}

}  // namespace

ComposedText ComposedText::Sms(const std::string& content, const std::vector<std::string>& columns,
                               const CompositionRules& rules) {
    ComposedText text;
    std::vector<std::string> expanding;
    text.AddSms(content, columns, rules, expanding);
    return text;
}

ComposedText ComposedText::WeChat(const std::string& wxContent, const std::string& wxGenerated,
                                  const std::vector<std::string>& columns, const CompositionRules& rules) {
    ComposedText text;
    std::vector<std::string> expanding;
    size_t from = 0;
    while (from < wxContent.size()) {
        const size_t open = wxContent.find("{{", from);
        const size_t close = open == std::string::npos ? open : wxContent.find("}}", open + 2);
        if (close == std::string::npos) break;
        const std::string token = wxContent.substr(open, close + 2 - open);
        text.AddSms(wxContent.substr(from, open - from), columns, rules, expanding);
        std::string section;
        if (!token.ends_with(kPlaceholderEnd)) {
            text.AddLiteral(token);
        } else if (FindSection(wxGenerated, token, section)) {
            text.AddSms(section, columns, rules, expanding);
        } else if (int column = ColumnIndex(columns, token.substr(2, token.size() - 2 - kPlaceholderEnd.size()));
                   column >= 0) {
            text.AddColumn(column, columns, rules);
        } else {
            text.AddLiteral(token);
        }
        from = close + 2;
    }
    if (from < wxContent.size()) text.AddSms(wxContent.substr(from), columns, rules, expanding);
    return text;
}

// A token runs from "<" to the next ">"; a "<" inside it starts no token of its own.
// `expanding` holds the format macros being composed, so a macro that contains itself
// stays as written there instead of running without end.
void ComposedText::AddSms(const std::string& text, const std::vector<std::string>& columns,
                          const CompositionRules& rules, std::vector<std::string>& expanding) {
    size_t from = 0;
    while (from < text.size()) {
        const size_t open = text.find('<', from);
        const size_t close = open == std::string::npos ? open : text.find('>', open + 1);
        if (close == std::string::npos) break;
        AddLiteral(text.substr(from, open - from));
        const std::string token = text.substr(open, close + 1 - open);
        const auto format = rules.formats.find(token);
        int column = -1;
        if (format != rules.formats.end() && std::find(expanding.begin(), expanding.end(), token) == expanding.end()) {
            expanding.push_back(token);
            AddSms(format->second, columns, rules, expanding);
            expanding.pop_back();
        } else if ((column = ColumnIndex(columns, token.substr(1, token.size() - 2))) >= 0) {
            AddColumn(column, columns, rules);
        } else {
            AddLiteral(token);
        }
        from = close + 1;
    }
    if (from < text.size()) AddLiteral(text.substr(from));
}

void ComposedText::AddLiteral(const std::string& text) {
    if (text.empty()) return;
    if (!pieces_.empty() && pieces_.back().column < 0)
        pieces_.back().literal += text;
    else
        pieces_.push_back({text, -1, std::nullopt});
}

void ComposedText::AddColumn(int column, const std::vector<std::string>& columns, const CompositionRules& rules) {
    const auto date = rules.dates.find(db::ToUpperAscii(columns[size_t(column)]));
    pieces_.push_back({{}, column, date == rules.dates.end() ? std::nullopt : std::optional<DatePattern>(date->second)});
}

std::string ComposedText::Fill(const std::vector<db::Value>& record) const {
    std::string out;
    for (const Piece& piece : pieces_) {
        if (piece.column < 0)
            out += piece.literal;
        else if (piece.date)
            out += piece.date->Format(record.at(size_t(piece.column)).AsString());
        else
            out += record.at(size_t(piece.column)).AsString();
    }
    return out;
}

std::vector<int> ComposedText::UsedColumns() const {
    std::vector<int> used;
    for (const Piece& piece : pieces_)
        if (piece.column >= 0) used.push_back(piece.column);
    return used;
}

}  // namespace schema
