// The column limits that the given values of one write must meet. The statement's text is
// read once, when it is prepared: an insert ... values or an update ... set, its table
// named plainly, quoted or with a schema before it, and the column each position is bound
// straight to. The registered layouts (table_layouts.h) are looked up at the first check
// and again whenever one has been registered since, so a statement prepared before its
// table's layout checks from then on. A statement with given values that names a
// registered table and writes in a way this reading cannot follow (a value inside an
// expression, an insert ... select, a form it does not know) is refused, never run
// unchecked. A write of no given values writes only what its own text says: left to the
// engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/statement_text.h"
#include "db/table_layouts.h"

namespace db {

// What a statement writes, as read once.
struct WrittenColumn {
    std::string name;                  // empty: the layout's column at `index`
    size_t index = 0;                  // in its row of values
    std::optional<size_t> position;    // of the value bound straight to the column
    bool holdsMarks = false;           // the value holds a given value
};
struct StatementWrite {
    bool readable = false;             // the columns below are all the text writes
    std::string table;                 // the table written, when known
    std::vector<WrittenColumn> columns;
    std::vector<std::string> names;    // every name in the text, for one not readable
    std::string sql;                   // for the refusal
};

class StatementLimits {
public:
    explicit StatementLimits(const StatementText& text);
    // Rows of these columns appended to the table, values in the columns' order.
    StatementLimits(const std::string& table, const std::vector<std::string>& columns);

    // Raises DbError with the Oracle message for the first value, in the layout's column
    // order, that its column refuses, or with the refusal of a write it cannot check.
    // Every value is given.
    void Check(BoundValues values) const;
    // The same error's message instead of the error; none when the values may be written.
    std::optional<std::string> Refusal(BoundValues values) const;

private:
    struct LimitedValue {
        size_t column;     // in the layout
        size_t position;   // of the value
    };

    void Resolve() const;

    std::optional<StatementWrite> write_;   // none: nothing given is written
    // Resolved against the registry of version seen_.
    mutable std::optional<uint64_t> seen_;
    mutable std::shared_ptr<const TableLayout> layout_;
    mutable std::vector<LimitedValue> limited_;   // in the layout's column order
    mutable std::string refusal_;
};

}  // namespace db
