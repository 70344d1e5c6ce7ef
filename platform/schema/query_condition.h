// The condition text that the query procedures receive in p_where, read against a strict
// grammar instead of being placed into a statement:
//   where     := { "and" operand operator literal }
//   operand   := column | "nvl" "(" column "," literal ")"
//   operator  := "=" | "<>" | "!=" | "<" | "<=" | ">" | ">="
//   literal   := digits | 'text without quotes' | "to_date" "(" 'date' "," 'format' ")"
// Keywords and columns are matched without regard to case; blanks, tabs, CR and LF separate
// tokens. Each column has a kind, and its literals must be of that kind; a date's format is
// 'yyyy-mm-dd' or 'yyyy-mm-dd hh24:mi:ss' and its text a real date of that form. Anything
// else is refused with a DbError. The values become bound parameters.
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"

namespace schema {

enum class ConditionKind { Date, Integer, Text };

struct ConditionColumn {
    std::string name;        // as p_where names it
    ConditionKind kind;
    std::string expression;  // what the statement compares, written by the procedure itself
};

struct BoundCondition {
    std::string sql;         // " and <expression> <operator> :wN" per condition, or empty
    db::Params params;       // dates as "yyyy-mm-dd hh:mm:ss" texts, integers, texts
};

BoundCondition BindConditions(const std::string& where, const std::vector<ConditionColumn>& columns);

}  // namespace schema
