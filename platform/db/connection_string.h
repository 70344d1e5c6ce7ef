// A connection string "Key=Value;Key=Value": keys matched without regard to letter case,
// blanks around keys and values dropped, a value in single or double quotes may hold ';'
// (the quote doubled stands for itself). When a key appears twice the last one counts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/db_api.h"

namespace db {

class DB_API ConnectionString {
public:
    explicit ConnectionString(const std::string& text);

    // The value of a key; the empty text when the key is absent.
    std::string Get(const std::string& key) const;
    // Every key with its value, in the order given (a key given twice appears twice).
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace db
