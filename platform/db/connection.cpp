#include "db/connection.h"

#include <atomic>

#include "db/db_error.h"
#include "driver.h"
#include "driver_registry.h"

namespace db {

namespace {

std::atomic<uint64_t> lastGeneration{0};

}  // namespace

Connection::Connection(std::string connectionString) : connectionString_(std::move(connectionString)) {}

Connection::~Connection() { Close(); }

std::string Connection::ConnectionString() const {
    std::lock_guard lock(stringLock_);
    return connectionString_;
}

void Connection::SetConnectionString(std::string connectionString) {
    if (Connected()) throw DbError("Operation is not allowed when the object is open.");
    std::lock_guard lock(stringLock_);
    connectionString_ = std::move(connectionString);
}

void Connection::Open() {
    if (driver_) return;
    driver_ = OpenDriver(ConnectionString());
    generation_ = ++lastGeneration;
}

void Connection::Close() { driver_.reset(); }

bool Connection::Connected() const { return driver_ != nullptr; }

Rows Connection::Select(const std::string& sql, const Params& params) {
    return driver().Prepare(sql)->Open(params);
}

int64_t Connection::Execute(const std::string& sql, const Params& params) {
    return driver().Prepare(sql)->Execute(params);
}

const Dialect& Connection::dialect() { return driver().dialect(); }

Driver& Connection::driver() {
    Open();
    return *driver_;
}

}  // namespace db
