// The length of a text in GBK bytes, the platform database's character set: what its
// column lengths and the system's message byte counts count. A character GBK lacks counts
// as its replacement "?", one byte. The one place of this rule, for every layer above.
#pragma once

#include <cstddef>
#include <string_view>

#include "db/db_api.h"

namespace db {

DB_API size_t GbkByteLength(std::string_view utf8);

}  // namespace db
