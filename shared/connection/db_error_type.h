// Classification of database error messages.
#pragma once

#include <string_view>

class TDBErrorType {
public:
    TDBErrorType() = delete;

    // Whether the message says that the connection to the database was lost: it holds one
    // of the Oracle, MySQL or Chinese driver texts of a broken session. The database's
    // detail after db::kDetailMark is not read. Never fails.
    static bool IsConnectionLost(std::string_view message);
};
