// What the generation procedure writes: the messages made from the direct-sales records,
// with the sub-template's channels and send limits for the platform's sender, which
// record each sub-template has generated, with its status and creation time, the
// highest interface serial numbers it has seen, with when it first saw each, and which
// interface serials each sub-template has tested (velto_tested_serials.h).
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "db/dialect.h"

namespace schema {

inline constexpr const char* kMessageTable = "tsms_dssendsms";
inline constexpr const char* kCreatedTable = "tsms_dscreated";
inline constexpr const char* kSerialSeenTable = "tsms_dsserialseen";
inline constexpr const char* kTestedTable = "tsms_dstested";
// c_mediatype of a message.
inline constexpr const char* kSmsMedium = "0";
inline constexpr const char* kWeChatMedium = "1";

// Made with the platform database, or by the first generation call on one made before it.
db::TableDef SerialSeenTable();
db::TableDef TestedTable();
// Makes the table when the database has no such table or view yet.
void CreateMissingTable(db::Connection& connection, const db::TableDef& table);

std::vector<db::TableDef> GeneratedTables();
// The layout of kMessageTable, as GeneratedTables() makes it.
const db::TableDef& MessageTable();

// Registers their layouts with the database layer, whose writes then check them.
void RegisterGeneratedTableLayouts();

// The indexes of the lookups by record: each record's generation status (read for every
// record a search lists) and the messages of one record. Made with the platform database,
// and by a generation call on one made before them; only missing ones are made, after a
// look at the dictionary, so a pass on a database that has them takes no table lock.
void CreateMissingGeneratedIndexes(db::Connection& connection);

}  // namespace schema
