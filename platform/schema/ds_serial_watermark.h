// What lets a pass cost what is new. At each call the generation procedure notes the
// highest N_SERIAL of the interface table with the moment it first saw it
// (tsms_dsserialseen), and moves the SMS parameter DsDataMaxSerialNo up to the highest
// serial it saw at least a margin ago: the parameter "DsDataMaxSerialMargin" in minutes,
// 10 when absent or no whole number, 0 to move it at once. The table copy reads only the
// direct-sales rows above DsDataMaxSerialNo, and the procedure only the interface records
// above it, so a record that comes late, below serials already taken over, is still taken
// as long as it comes within the margin.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "db/connection.h"
#include "platform_schema.h"

namespace schema {

inline constexpr const char* kSettledSerialItem = "DsDataMaxSerialNo";
inline constexpr const char* kSettledSerialMarginItem = "DsDataMaxSerialMargin";
inline constexpr int64_t kDefaultSerialMarginMinutes = 10;

// DsDataMaxSerialMargin as the procedure takes it: its minutes, and the stored text when
// that is no whole number of minutes and the default stands for it.
struct SerialMargin {
    int64_t minutes = kDefaultSerialMarginMinutes;
    std::optional<std::string> refused;
};
SCHEMA_API SerialMargin ReadSerialMargin(db::Connection& connection);

// DsDataMaxSerialNo as a whole number: records at or below it are settled. 0 when it is
// absent or no whole number.
SCHEMA_API int64_t SettledSerial(db::Connection& connection);

// Notes the interface table's highest serial as seen at `now` and moves DsDataMaxSerialNo
// (now `settled`) up to the highest serial seen a margin before `now`; it never moves down.
SCHEMA_API void AdvanceSettledSerial(db::Connection& connection, const std::string& interfaceTable, int64_t settled,
                                     std::time_t now);

}  // namespace schema
