/*
 * Decides whether a value fits its column and words the refusal. The row check finds a value for
 * each column of the layout and passes it to the single-value check, which compares digits for
 * numeric columns and GBK bytes for the others. The first breach ends the search, and
 * CheckColumnLimits turns it into a DbError.
 */
#include "db/column_limits.h"

#include <array>
#include <cmath>

#include "db/ascii_case.h"
#include "db/db_error.h"
#include "db/driver.h"
#include "db/gbk_length.h"

namespace db {

namespace {

const Value* ValueOf(const Params& row, const std::string& column) {
    // When a name occurs twice in the row, the first one is the value checked.
    for (const Param& param : row)
        if (EqualsIgnoreCase(param.name, column)) return &param.value;
    return nullptr;
}

double PowerOfTen(int exponent) {
    static const auto powers = [] {
        std::array<double, 64> table{};
        double power = 1;
        for (double& entry : table) entry = power, power *= 10;
        return table;
    }();
    // The table covers exponents 0 to 63; others, such as those of a negative scale, go to
    // std::pow.
    return exponent >= 0 && exponent < int(powers.size()) ? powers[size_t(exponent)] : std::pow(10.0, exponent);
}

// A number as the column stores it: rounded to its scale, then it must stay below
// 10^(precision - scale). A text that is no number is left for the engine to refuse.
bool NumberFits(const ColumnDef& column, const Value& value) {
    double number = 0;
    try {
        if (value.kind() == Value::Kind::Integer) {
            const int64_t integer = value.AsInteger();
            const int digits = column.length - column.scale;
            // Integers are compared as integers because a double cannot tell large neighbours
            // apart. An int64_t has at most 19 digits, so it fits any such column, and the bound
            // below stops at 10^18 without overflowing. Length 5 and scale 2 leave 3 digits: 999
            // fits, 1000 does not.
            if (digits >= 19) return true;
            int64_t bound = 1;
            for (int i = 0; i < digits; ++i) bound *= 10;
            return integer < bound && integer > -bound;
        }
        number = value.AsFloat();
    } catch (const DbError&) {
        return true;
    }
    const double scale = PowerOfTen(column.scale);
    // Rounding comes first because it can carry into a new digit. With length 5 and scale 2,
    // 999.994 becomes 999.99 and fits, while 999.996 becomes 1000 and is refused.
    return std::fabs(std::round(number * scale) / scale) < PowerOfTen(column.length - column.scale);
}

}  // namespace

std::optional<ColumnLimitBreach> FindColumnLimitBreach(const ColumnDef& column, const Value& value) {
    if (BindsAsNull(value)) return std::nullopt;
    if (column.type == ColumnType::Numeric) {
        if (NumberFits(column, value)) return std::nullopt;
        return ColumnLimitBreach{&column, 0};
    }
    const std::string* stored = value.StoredText();
    const std::string converted = stored ? std::string() : value.AsString();
    // Refers to the value's own string where there is one, sparing a copy; otherwise to the
    // converted text, which must live as long as this reference.
    const std::string& text = stored ? *stored : converted;
    // No character takes more bytes in GBK than in UTF-8: a text within the length in
    // UTF-8 bytes fits without being measured.
    if (text.size() <= size_t(column.length)) return std::nullopt;
    // Two Chinese characters take 6 bytes in UTF-8 but 4 in GBK, so they fit a length of 4; three
    // take 6 in GBK and are refused.
    const size_t bytes = GbkByteLength(text);
    if (bytes <= size_t(column.length)) return std::nullopt;
    return ColumnLimitBreach{&column, int64_t(bytes)};
}

std::optional<ColumnLimitBreach> FindColumnLimitBreach(const TableDef& table, const Params& row) {
    for (const ColumnDef& column : table.columns)
        if (const Value* value = ValueOf(row, column.name))
            if (std::optional<ColumnLimitBreach> breach = FindColumnLimitBreach(column, *value)) return breach;
    return std::nullopt;
}

std::string ColumnLimitMessage(const std::string& tableName, const ColumnLimitBreach& breach) {
    if (breach.column->type == ColumnType::Numeric)
        return "ORA-01438: value larger than specified precision allowed for this column";
    return "ORA-12899: value too large for column \"" + ToUpperAscii(tableName) + "\".\"" +
           ToUpperAscii(breach.column->name) + "\" (actual: " + std::to_string(breach.actualBytes) +
           ", maximum: " + std::to_string(breach.column->length) + ")";
}

void CheckColumnLimits(const TableDef& table, const Params& row) {
    if (const std::optional<ColumnLimitBreach> breach = FindColumnLimitBreach(table, row))
        throw DbError(ColumnLimitMessage(table.name, *breach));
}

}  // namespace db
