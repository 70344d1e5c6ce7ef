// What the generation procedure writes: the messages made from the direct-sales records,
// with the sub-template's channels and send limits for the platform's sender, and which
// record each sub-template has generated, with its status and creation time.
#pragma once

#include <vector>

#include "db/dialect.h"

namespace schema {

inline constexpr const char* kMessageTable = "tsms_dssendsms";
inline constexpr const char* kCreatedTable = "tsms_dscreated";
// c_mediatype of a message.
inline constexpr const char* kSmsMedium = "0";
inline constexpr const char* kWeChatMedium = "1";

std::vector<db::TableDef> GeneratedTables();

}  // namespace schema
