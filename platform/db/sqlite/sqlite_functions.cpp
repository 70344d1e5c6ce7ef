#include "db/sqlite/sqlite_functions.h"

#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/gbk_length.h"
#include "db/scalar_subquery.h"

namespace db {

namespace {

bool IsNullOrEmpty(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_NULL ||
           (sqlite3_value_type(value) == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

void Nvl(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_result_value(context, IsNullOrEmpty(args[0]) ? args[1] : args[0]);
}

std::string_view TextOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text ? text : "", size_t(sqlite3_value_bytes(value))};
}

// Byte offsets at which the characters of a UTF-8 text begin.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// Oracle's instr: the character position (from 1) of the occurrence-th match of part,
// searching forward from position, or backward from the position counted from the end
// when it is negative; 0 when there is none.
void Instr(sqlite3_context* context, int count, sqlite3_value** args) {
    for (int i = 0; i < count; ++i)
        if (IsNullOrEmpty(args[i])) return sqlite3_result_null(context);
    const std::string_view text = TextOf(args[0]);
    const std::string_view part = TextOf(args[1]);
    const int64_t position = count > 2 ? sqlite3_value_int64(args[2]) : 1;
    const int64_t occurrence = count > 3 ? sqlite3_value_int64(args[3]) : 1;
    if (occurrence <= 0)
        return sqlite3_result_error(context, "ORA-01428: argument is out of range", -1);
    if (position == 0) return sqlite3_result_int64(context, 0);

    const std::vector<size_t> starts = CharacterStarts(text);
    const int64_t length = int64_t(starts.size());
    const auto matchesAt = [&](int64_t index) { return text.substr(starts[size_t(index)]).starts_with(part); };
    int64_t found = 0;
    if (position > 0) {
        for (int64_t i = position - 1; i < length; ++i)
            if (matchesAt(i) && ++found == occurrence) return sqlite3_result_int64(context, i + 1);
    } else {
        for (int64_t i = length + position; i >= 0; --i)
            if (matchesAt(i) && ++found == occurrence) return sqlite3_result_int64(context, i + 1);
    }
    sqlite3_result_int64(context, 0);
}

void Lengthb(sqlite3_context* context, int, sqlite3_value** args) {
    if (IsNullOrEmpty(args[0])) return sqlite3_result_null(context);
    const int64_t bytes = int64_t(GbkByteLength(TextOf(args[0])));
    sqlite3_result_int64(context, bytes);
}

// Oracle's decode(expr, search1, result1, ..., [default]): the result of the first search
// equal to expr, compared as texts, where null (or the empty text) matches null; else the
// default, or null without one.
void Decode(sqlite3_context* context, int count, sqlite3_value** args) {
    if (count < 3) return sqlite3_result_error(context, "ORA-00938: not enough arguments for function", -1);
    const bool exprNull = IsNullOrEmpty(args[0]);
    for (int i = 1; i + 1 < count; i += 2) {
        const bool searchNull = IsNullOrEmpty(args[i]);
        if (exprNull ? searchNull : !searchNull && TextOf(args[0]) == TextOf(args[i]))
            return sqlite3_result_value(context, args[i + 1]);
    }
    if (count % 2 == 0) return sqlite3_result_value(context, args[count - 1]);
    sqlite3_result_null(context);
}

// single_row(value): the value of the one row it is given, null for none, an error for a
// second row, as a scalar subquery is on the other engines; SQLite's own takes the first row.
struct SingleRow {
    sqlite3_value* first;
    bool seen;
};

void SingleRowStep(sqlite3_context* context, int, sqlite3_value** args) {
    auto* state = static_cast<SingleRow*>(sqlite3_aggregate_context(context, sizeof(SingleRow)));
    if (!state) return sqlite3_result_error_nomem(context);
    if (state->seen) return sqlite3_result_error(context, kMoreThanOneRow, -1);
    state->seen = true;
    state->first = sqlite3_value_dup(args[0]);
}

// Also called when a step failed, so the kept value is always freed.
void SingleRowFinal(sqlite3_context* context) {
    auto* state = static_cast<SingleRow*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->first) return sqlite3_result_null(context);
    sqlite3_result_value(context, state->first);
    sqlite3_value_free(state->first);
}

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

// A scalar function, or an aggregate given its step and final.
void Register(sqlite3* handle, const char* name, int argumentCount, ScalarFunction function,
              ScalarFunction step = nullptr, void (*final)(sqlite3_context*) = nullptr) {
    const int flags = SQLITE_UTF8 | (function ? SQLITE_DETERMINISTIC : 0);
    int code = sqlite3_create_function(handle, name, argumentCount, flags, nullptr, function, step, final);
    if (code != SQLITE_OK) throw DbError(std::string("Cannot register the SQL function ") + name + ": " + sqlite3_errmsg(handle));
}

}  // namespace

void RegisterSqlFunctions(sqlite3* handle) {
    Register(handle, "nvl", 2, Nvl);
    for (int count = 2; count <= 4; ++count) Register(handle, "instr", count, Instr);
    Register(handle, "lengthb", 1, Lengthb);
    Register(handle, "decode", -1, Decode);
    Register(handle, "single_row", 1, nullptr, SingleRowStep, SingleRowFinal);
}

}  // namespace db
