// The copy of a direct-sales table from the direct-sales database into its local copy on
// the platform database: TBUSINFLAG and TDICTIONARY are emptied and filled anew, TSMSSEND
// gains the rows above DsDataMaxSerialNo that it does not hold yet, read from the source in
// pages so that a bounded part of it is held. Runs in the caller's thread on the caller's
// connections: a refill in one transaction, the TSMSSEND rows one statement at a time, each
// committing by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "db/connection.h"
#include "velto/host_context.h"

namespace engine {

// What a refill of TBUSINFLAG or TDICTIONARY tells beyond its result.
struct RefillReport {
    int64_t RefusedRows = 0;   // source rows that the local table refused, each in the log
    std::string Failure;       // why the refill gave false, as its log line says it
};

// TableName is matched after upper-casing; any other name copies nothing and gives true.
// LocalTable must be a plain identifier (otherwise one log-file line and false, no statement).
// WholeDictionary: every TDICTIONARY row instead of the keys 1003 and 1013. ReportErrors gates
// the lines of a failed TSMSSEND source read and of the reconnections.
// False when the local table cannot be emptied, the source cannot be read, a reconnection
// fails or a stop request cuts a retry short; true once the rows have been tried (a row
// refused for its values is logged and skipped; after a lost connection a row is tried
// again, three times at most). A TSMSSEND row given up after lost connections ends the
// copy with false and a log line, nothing above it taken, so that the next pass starts
// there. A refill reads the source before it touches the local table and keeps the old rows
// on every way to false; a refill row that keeps losing the connection is left out like a
// refused one; Report, when given, tells the refused rows and the failure.
// For TSMSSEND, the probe's fragments complete the source statement: while one of them is
// unknown (CheckDsSendColumns has not run or a question failed) nothing is read or
// written and the result is false. Serials are 64-bit. An error of the DsDataMaxSerialNo
// read or conversion or of an existence test raises db::DbError.
bool ImportDsTable(THostContext* Host, db::Connection& DsConn, const std::string& TableName, db::Connection& CsConn,
                   const std::string& LocalTable, bool WholeDictionary, bool ReportErrors,
                   const std::function<bool()>& StopRequested = {}, RefillReport* Report = nullptr);

}  // namespace engine
