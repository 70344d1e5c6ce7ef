// The one error type of the database layer. Where the system reacts to an Oracle error
// (missing table "ORA-00942", duplicate key "ORA-00001", lost connection "ORA-03113" or
// "ORA-03114"), the message begins with that code, followed by the engine's own text.
#pragma once

#include <stdexcept>
#include <string>

#include "db_api.h"

namespace db {

class DB_API DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace db
