// A sending channel offered in the channel list; interface 0 stands for all channels.
#pragma once

#include <cstdint>
#include <string>

struct TPipe {
    int32_t l_interface = 0;
    int32_t l_pipeno = 0;
    std::string c_pipename;
};
