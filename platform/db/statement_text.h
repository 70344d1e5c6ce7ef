// A statement's text with its parameter marks ":name" found once, when the text is set:
// each name gets a position (the order of its first mark), and values are bound by that
// position from then on, so that no run matches names again. Literals, quoted names,
// comments, dollar-quoted bodies and "::" casts hold no marks.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/ascii_case.h"
#include "db/value.h"

namespace db {

struct ParameterMark {
    size_t offset = 0;     // of the ':' in the text
    size_t length = 0;     // of ':' and the name
    size_t position = 0;   // of the name in ParameterNames()
};

class StatementText {
public:
    explicit StatementText(std::string sql);

    const std::string& sql() const { return sql_; }
    // Each name once, as first written, in the order of its first mark.
    const std::vector<std::string>& ParameterNames() const { return names_; }
    // Every mark in the order of the text; a name written twice has two.
    const std::vector<ParameterMark>& Marks() const { return marks_; }
    // The position of a name, letter case ignored; none when the text has no such mark.
    std::optional<size_t> Position(std::string_view name) const;

private:
    std::string sql_;
    std::vector<std::string> names_;
    std::vector<ParameterMark> marks_;
    std::unordered_map<std::string, size_t, CaseInsensitiveHash, CaseInsensitiveEqual> positions_;
};

// The values of one run, by position (StatementText::ParameterNames()); a null one was not given.
using BoundValues = std::span<const Value* const>;

// Where the piece of text beginning at i that holds no mark ends (a literal, a quoted
// name, a comment, a dollar-quoted body or a "::" cast); i itself when none begins there.
size_t PastMarkFree(std::string_view sql, size_t i);

}  // namespace db
