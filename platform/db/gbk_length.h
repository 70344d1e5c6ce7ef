// The length of a text in GBK bytes, the original database's character set: what its
// column lengths count. A character GBK lacks counts as its replacement "?", one byte.
#pragma once

#include <cstddef>
#include <string_view>

#include "db_api.h"

namespace db {

DB_API size_t GbkByteLength(std::string_view utf8);

}  // namespace db
