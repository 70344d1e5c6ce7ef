// A moment as the platform tables write it: "yyyy-mm-dd hh:mm:ss" in local time, so that
// the texts of two moments order as the moments do.
#pragma once

#include <ctime>
#include <string>

#include "platform_schema.h"

namespace schema {

SCHEMA_API std::string LocalTimeText(std::time_t moment);

}  // namespace schema
