// The column limits that the values of one statement must meet, found once when it is
// prepared: for an insert ... values or an update ... set of a table with a registered
// layout (table_layouts.h), the column each position is bound straight to.
#pragma once

#include <memory>
#include <vector>

#include "statement_text.h"
#include "table_layouts.h"

namespace db {

class StatementLimits {
public:
    explicit StatementLimits(const StatementText& text);

    // Raises DbError with the Oracle message for the first value, in the layout's column
    // order, that its column refuses. Every value is given.
    void Check(BoundValues values) const;

private:
    struct LimitedValue {
        size_t column;     // in the layout
        size_t position;   // of the value
    };

    std::shared_ptr<const TableLayout> layout_;
    std::vector<LimitedValue> limited_;   // in the layout's column order
};

}  // namespace db
