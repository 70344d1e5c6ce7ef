#include "engine/host_connection_string.h"

#include "db/connection.h"

namespace engine {

namespace {

// What the reconnect idiom puts into a connection between its real strings.
bool IsTransient(const std::string& connectionString) { return connectionString.empty() || connectionString == "1"; }

}  // namespace

HostConnectionString::HostConnectionString(const THostContext* host) {
    if (host && host->DataModule) connection_ = host->DataModule->conn;
    Current();
}

std::string HostConnectionString::Current() {
    if (!connection_) return lastReal_;
    std::string current = connection_->ConnectionString();
    if (!IsTransient(current)) lastReal_ = std::move(current);
    return lastReal_;
}

}  // namespace engine
