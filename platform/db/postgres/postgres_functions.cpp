#include "db/postgres/postgres_functions.h"

#include "db/scalar_subquery.h"

namespace db {

namespace {

// nvl keeps the type of its first argument where Oracle would convert the second to it;
// a text and a number meet as text.
const char* const kNvl[] = {
    "create or replace function nvl(p_value text, p_default text) returns text "
    "language sql immutable as $$ select coalesce(nullif(p_value, ''), p_default) $$",
    "create or replace function nvl(p_value numeric, p_default numeric) returns numeric "
    "language sql immutable as $$ select coalesce(p_value, p_default) $$",
    "create or replace function nvl(p_value text, p_default numeric) returns text "
    "language sql immutable as $$ select coalesce(nullif(p_value, ''), p_default::text) $$",
    "create or replace function nvl(p_value numeric, p_default text) returns text "
    "language sql immutable as $$ select coalesce(p_value::text, p_default) $$",
};

// Character positions from 1; forward from position, or backward from the position
// counted from the end when it is negative; 0 when there is no such occurrence.
const char* const kInstr =
    "create or replace function instr(p_text text, p_part text, p_position numeric default 1, "
    "p_occurrence numeric default 1) returns integer language plpgsql immutable as $$\n"
    "declare\n"
    "  v_length integer := char_length(p_text);\n"
    "  v_part integer := char_length(p_part);\n"
    "  v_position integer := trunc(p_position);\n"
    "  v_occurrence integer := trunc(p_occurrence);\n"
    "  v_found integer := 0;\n"
    "  v_at integer;\n"
    "  i integer;\n"
    "begin\n"
    "  if p_text is null or p_text = '' or p_part is null or p_part = '' or p_position is null\n"
    "     or p_occurrence is null then\n"
    "    return null;\n"
    "  end if;\n"
    "  if v_occurrence <= 0 then\n"
    "    raise exception 'ORA-01428: argument is out of range';\n"
    "  end if;\n"
    "  if v_position = 0 then\n"
    "    return 0;\n"
    "  end if;\n"
    "  if v_position > 0 then\n"
    "    i := v_position;\n"
    "    while i <= v_length loop\n"
    "      v_at := strpos(substr(p_text, i), p_part);\n"
    "      if v_at = 0 then\n"
    "        return 0;\n"
    "      end if;\n"
    "      i := i + v_at - 1;\n"
    "      v_found := v_found + 1;\n"
    "      if v_found = v_occurrence then\n"
    "        return i;\n"
    "      end if;\n"
    "      i := i + 1;\n"
    "    end loop;\n"
    "  else\n"
    "    i := v_length + v_position + 1;\n"
    "    while i >= 1 loop\n"
    "      if substr(p_text, i, v_part) = p_part then\n"
    "        v_found := v_found + 1;\n"
    "        if v_found = v_occurrence then\n"
    "          return i;\n"
    "        end if;\n"
    "      end if;\n"
    "      i := i - 1;\n"
    "    end loop;\n"
    "  end if;\n"
    "  return 0;\n"
    "end $$";

// The length in bytes of the text in GBK, the platform database's character set; a
// character GBK lacks counts as its replacement "?". It stands in the checks of every text
// column of the local tables, whose values are mostly ASCII: those are measured before the
// block whose exception handler costs a subtransaction; in a UTF-8 database a text of as
// many bytes as characters is ASCII. A text holding a character GBK lacks fails to convert
// and is measured character by character. Not a SQL function: the planner would inline
// its body into every check again at every insert, which costs more than the calls.
const char* const kLengthb =
    "create or replace function lengthb(p_text text) returns integer language plpgsql immutable as $$\n"
    "declare\n"
    "  v_bytes integer := 0;\n"
    "  v_character text;\n"
    "begin\n"
    "  if p_text is null or p_text = '' then\n"
    "    return null;\n"
    "  end if;\n"
    "  if octet_length(p_text) = char_length(p_text) then\n"
    "    return octet_length(p_text);\n"
    "  end if;\n"
    "  begin\n"
    "    return octet_length(convert_to(p_text, 'GBK'));\n"
    "  exception when untranslatable_character then\n"
    "    null;\n"
    "  end;\n"
    "  foreach v_character in array regexp_split_to_array(p_text, '') loop\n"
    "    begin\n"
    "      v_bytes := v_bytes + octet_length(convert_to(v_character, 'GBK'));\n"
    "    exception when untranslatable_character then\n"
    "      v_bytes := v_bytes + 1;\n"
    "    end;\n"
    "  end loop;\n"
    "  return v_bytes;\n"
    "end $$";

// Oracle measures a number by its text: length(12) is 2.
const char* const kLengthOfNumber =
    "create or replace function length(p_value numeric) returns integer "
    "language sql immutable as $$ select char_length(p_value::text) $$";

// decode with 3 to 21 arguments: up to ten searches and a default. Fixed counts of text
// arguments, since a variadic one would compete with PostgreSQL's own decode(text, text).
std::vector<std::string> DecodeStatements() {
    std::vector<std::string> statements;
    for (int count = 3; count <= 21; ++count) {
        std::string arguments = "text";
        std::string cases;
        for (int i = 2; i <= count; ++i) arguments += ", text";
        for (int i = 2; i + 1 <= count; i += 2)
            cases += " when nullif($1, '') is not distinct from nullif($" + std::to_string(i) + ", '') then $" +
                     std::to_string(i + 1);
        const std::string fallback = count % 2 == 0 ? " else $" + std::to_string(count) : std::string();
        statements.push_back("create or replace function decode(" + arguments +
                             ") returns text language sql immutable as $$ select case" + cases + fallback + " end $$");
    }
    return statements;
}

// single_row (scalar_subquery.h): the rows seen are kept in an array, so that a null in
// the first row still counts as a row.
std::vector<std::string> SingleRowStatements() {
    return {
        std::string("create or replace function single_row_step(p_rows anyarray, p_value anyelement) returns anyarray "
                    "language plpgsql immutable as $$ begin if cardinality(p_rows) > 0 then raise exception using "
                    "errcode = 'cardinality_violation', message = '") +
            kMoreThanOneRow + "'; end if; return array_append(p_rows, p_value); end $$",
        "create or replace function single_row_final(p_rows anyarray) returns anyelement "
        "language sql immutable as $$ select $1[1] $$",
        "create or replace aggregate single_row(anyelement) (sfunc = single_row_step, stype = anyarray, "
        "finalfunc = single_row_final, initcond = '{}')",
    };
}

struct TextNumberComparison {
    const char* op;
    const char* function;
    const char* left;
    const char* right;
    const char* body;
};

const TextNumberComparison kComparisons[] = {
    {"=", "velto_text_eq_number", "text", "numeric", "$1 = $2::text"},
    {"=", "velto_number_eq_text", "numeric", "text", "$1::text = $2"},
    {"<>", "velto_text_ne_number", "text", "numeric", "$1 <> $2::text"},
    {"<>", "velto_number_ne_text", "numeric", "text", "$1::text <> $2"},
};

}  // namespace

std::vector<std::string> PostgresCompatibilityStatements() {
    std::vector<std::string> statements(std::begin(kNvl), std::end(kNvl));
    statements.emplace_back(kInstr);
    statements.emplace_back(kLengthb);
    statements.emplace_back(kLengthOfNumber);
    for (std::string& statement : DecodeStatements()) statements.push_back(std::move(statement));
    for (std::string& statement : SingleRowStatements()) statements.push_back(std::move(statement));
    for (const TextNumberComparison& c : kComparisons) {
        statements.push_back(std::string("create or replace function ") + c.function + "(" + c.left + ", " + c.right +
                             ") returns boolean language sql immutable as $$ select " + c.body + " $$");
        // Operators have no "or replace": one that exists already stays.
        statements.push_back(std::string("do $$ begin create operator ") + c.op + " (leftarg = " + c.left +
                             ", rightarg = " + c.right + ", function = " + c.function +
                             "); exception when duplicate_function then null; end $$");
    }
    return statements;
}

}  // namespace db
