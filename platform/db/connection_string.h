// A connection string "Key=Value;Key=Value": keys matched without regard to letter case,
// blanks around keys and values dropped, a value in single or double quotes may hold ';'
// (the quote doubled stands for itself). When a key appears twice the last one counts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace db {

class ConnectionString {
public:
    explicit ConnectionString(const std::string& text);

    // The value of a key; the empty text when the key is absent.
    std::string Get(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace db
