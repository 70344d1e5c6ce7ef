// A customer level offered in the customer-level lists.
#pragma once

#include <string>

struct TCustLevel {
    std::string c_levelno;     // as stored in tcustomerlevel
    std::string c_levelname;
};
