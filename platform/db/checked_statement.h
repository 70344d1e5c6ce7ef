// A driver's statement with what the layer checks before each run, once for both engines:
// every position has a value (ORA-01008 otherwise), and the values written to a table with
// a registered layout fit its columns (statement_limits.h).
#pragma once

#include <memory>
#include <vector>

#include "db/connection.h"
#include "db/driver.h"
#include "db/statement_limits.h"
#include "db/statement_text.h"

namespace db {

class CheckedStatement {
public:
    CheckedStatement(Driver& driver, const StatementText& text);

    Rows Open(BoundValues values);
    void Stream(BoundValues values, RowReceiver& receiver);
    int64_t Execute(BoundValues values);
    // As Statement::SendAhead; a value that fails its checks raises here.
    bool SendAhead(BoundValues values, bool opens);

private:
    void CheckValues(BoundValues values) const;

    const StatementText& text_;
    std::unique_ptr<Statement> statement_;
    StatementLimits limits_;
};

// The given values by the text's positions, the last of a name twice given winning; null
// where a position has none.
std::vector<const Value*> ByPosition(const StatementText& text, const Params& params);

}  // namespace db
