// What the generation procedure writes: the messages made from the direct-sales records,
// with the sub-template's channels and send limits for the platform's sender, which
// record each sub-template has generated, with its status and creation time, and the
// highest interface serial numbers it has seen, with when it first saw each.
#pragma once

#include <vector>

#include "db/dialect.h"

namespace schema {

inline constexpr const char* kMessageTable = "tsms_dssendsms";
inline constexpr const char* kCreatedTable = "tsms_dscreated";
inline constexpr const char* kSerialSeenTable = "tsms_dsserialseen";
// c_mediatype of a message.
inline constexpr const char* kSmsMedium = "0";
inline constexpr const char* kWeChatMedium = "1";

// Made with the platform database, or by the first generation call on one made before it.
db::TableDef SerialSeenTable();

std::vector<db::TableDef> GeneratedTables();
// The layout of kMessageTable, as GeneratedTables() makes it.
const db::TableDef& MessageTable();

// Registers their layouts with the database layer, whose writes then check them.
void RegisterGeneratedTableLayouts();

}  // namespace schema
