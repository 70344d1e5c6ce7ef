// Class-level database services on a connection the caller gives.
#pragma once

#include <string>

namespace db { class Connection; }

class TDBMgr {
public:
    TDBMgr() = delete;

    // c_value of tsms_parameter for the item (exact match), as stored; null reads as the
    // empty text; the default when there is no row or the value cannot be read. Errors of
    // the statement reach the caller.
    static void GetSmsParameter(db::Connection& connection, const std::string& item,
                                const std::string& defaultValue, std::string& value);
};
