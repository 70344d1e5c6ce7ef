// A department offered in the department choice; L_SERIAL 0 stands for no department.
#pragma once

#include <cstdint>
#include <string>

struct TDepart {
    int32_t L_SERIAL = 0;
    std::string C_NAME;
    std::string C_ISDEFAULT;
};
