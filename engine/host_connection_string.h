// The host connection's string as the generation thread takes it. The user-interface
// thread may run the reconnect idiom on that connection at the same time, which holds the
// detour string "1" (or nothing) for a moment: then the last real string read is given, so a
// connection is never rebuilt with the detour.
#pragma once

#include <string>

#include "velto/host_context.h"

namespace engine {

class HostConnectionString {
public:
    // Reads the string once; a host without a connection has none.
    explicit HostConnectionString(const THostContext* host);

    // Used by one thread at a time.
    std::string Current();

private:
    const db::Connection* connection_ = nullptr;
    std::string lastReal_;
};

}  // namespace engine
