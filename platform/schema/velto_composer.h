// How a sub-template's texts become messages: composed once per sub-template into pieces,
// then filled from each record.
//   SMS: "<NAME>" is the record's column NAME (letter case ignored); a format macro is its
//   format text, whose macros are composed in turn; any other token stays as written.
//   WeChat: each "{{name.DATA}}" placeholder of the template content is its section of the
//   generated content (between "{{name.DATA}}start" and "{{name.DATA}}end"), composed as
//   an SMS text; a placeholder without a section is the column name, else stays as written.
//   A column with a date pattern gives its value as the pattern writes it, wherever it stands.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "date_pattern.h"
#include "db/value.h"

namespace schema {

// Format macros by their macro text ("<name>"), exactly as written: their format texts.
using FormatMacros = std::map<std::string, std::string>;
// Date patterns by the column they format, its name in upper case.
using ColumnDatePatterns = std::map<std::string, DatePattern>;

// What a sub-template's texts are composed with.
struct CompositionRules {
    FormatMacros formats;
    ColumnDatePatterns dates;
};

class ComposedText {
public:
    // columns: the record's column names, in the order of the values given to Fill.
    static ComposedText Sms(const std::string& content, const std::vector<std::string>& columns,
                            const CompositionRules& rules);
    static ComposedText WeChat(const std::string& wxContent, const std::string& wxGenerated,
                               const std::vector<std::string>& columns, const CompositionRules& rules);

    std::string Fill(const std::vector<db::Value>& record) const;
    // The columns the text reads, as indexes into the column names.
    std::vector<int> UsedColumns() const;

private:
    struct Piece {
        std::string literal;
        int column = -1;   // a record value when 0 or more
        std::optional<DatePattern> date;
    };
    void AddLiteral(const std::string& text);
    void AddColumn(int column, const std::vector<std::string>& columns, const CompositionRules& rules);
    void AddSms(const std::string& text, const std::vector<std::string>& columns, const CompositionRules& rules,
                std::vector<std::string>& expanding);

    std::vector<Piece> pieces_;
};

}  // namespace schema
