// The one error type of the database layer. Where the system reacts to an Oracle error
// (missing table "ORA-00942", duplicate key "ORA-00001", lost connection "ORA-03113" or
// "ORA-03114"), the message begins with that code, followed by the engine's own text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "db/db_api.h"

namespace db {

class DB_API DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database's detail of an error (PostgreSQL's DETAIL) follows its message after this
// mark. The detail may quote the statement's data (the failing row, a duplicate key), so
// what a message says is read before the mark; the log keeps the whole text.
inline constexpr std::string_view kDetailMark = " DETAIL: ";

inline std::string_view WithoutDetail(std::string_view message) {
    return message.substr(0, message.find(kDetailMark));
}

}  // namespace db
