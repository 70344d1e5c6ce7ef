// The direct-sales database as the direct-sales system keeps it, in its own database:
// TSMSSEND, TBUSINFLAG and TDICTIONARY, Oracle's one-row table dual, and the dictionary
// view col (tname, cname, colno) over its own tables, names in upper case as Oracle
// reports them.
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "platform_schema.h"

namespace schema {

struct DirectSalesStructure {
    // Optional TSMSSEND columns the older structure lacks (names as OptionalSendColumns gives them).
    std::vector<std::string> missingSendColumns;
    // Optional TSMSSEND columns that col names in lower case, as Oracle's dictionary names a
    // column created under a quoted lower-case name.
    std::vector<std::string> lowerCaseSendColumns;
};

// The TSMSSEND columns that later versions of the direct-sales system added, upper case.
SCHEMA_API const std::vector<std::string>& OptionalSendColumns();

// Creates the tables, dual and col on an empty database; the default is the current
// structure, with every optional column.
SCHEMA_API void CreateDirectSalesDatabase(db::Connection& connection, const DirectSalesStructure& structure = {});

}  // namespace schema
