// Realistic records of a direct-sales database of the current structure: business flags,
// the dictionary keys the platform reads and more, and SMS interface rows with mobiles,
// fund accounts, business flags, amounts and Chinese names.
#pragma once

#include "db/connection.h"
#include "platform_schema.h"

namespace schema {

// Fills TBUSINFLAG and TDICTIONARY, and TSMSSEND with sendRows rows of N_SERIAL 1 to
// sendRows, in one transaction.
SCHEMA_API void InsertDirectSalesDemoData(db::Connection& connection, int sendRows);

}  // namespace schema
