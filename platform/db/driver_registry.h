// The engines the layer knows, by the name a connection string gives as "Provider".
#pragma once

#include <memory>
#include <string>

#include "db/driver.h"

namespace db {

// Opens a session of the provider the connection string names; a string naming no
// known provider raises DbError.
std::unique_ptr<Driver> OpenDriver(const std::string& connectionString, OpenMode mode);

}  // namespace db
