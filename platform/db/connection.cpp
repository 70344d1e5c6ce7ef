/*
 * Opens a driver on demand and runs statements through it while tracking the state of one
 * transaction. Select, Execute and SelectInto each parse the text, put the parameters in position
 * and run a CheckedStatement inside Guarded. An error moves an open transaction to Failed, and it
 * stays there until commit, rollback or Close resets it to None.
 */
#include "db/connection.h"

#include <atomic>

#include "db/checked_statement.h"
#include "db/db_error.h"
#include "db/driver.h"
#include "db/driver_registry.h"

namespace db {

namespace {

// Shared by all connections and atomic because they may open in different threads. The first
// session gets 1, so 0 marks a connection never opened.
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

void Connection::Open() { Open(OpenMode::Existing); }

void Connection::OpenOrCreate() { Open(OpenMode::CreateMissing); }

void Connection::Open(OpenMode mode) {
    // driver() calls this for each statement, so an open connection must keep its session and
    // generation.
    if (driver_) return;
    // If this throws, driver_ stays null and the generation is unchanged, so a later call can try
    // again.
    driver_ = OpenDriver(ConnectionString(), mode);
    generation_ = ++lastGeneration;
}

// Closing ends an open transaction: the engine rolls back what a session left uncommitted.
void Connection::Close() {
    driver_.reset();
    transaction_ = TransactionState::None;
}

bool Connection::Connected() const { return driver_ != nullptr; }

Rows Connection::Select(const std::string& sql, const Params& params) {
    return Guarded([&] {
        const StatementText text(sql);
        return CheckedStatement(driver(), text).Open(ByPosition(text, params));
    });
}

int64_t Connection::Execute(const std::string& sql, const Params& params) {
    return Guarded([&] {
        const StatementText text(sql);
        return CheckedStatement(driver(), text).Execute(ByPosition(text, params));
    });
}

void Connection::SelectInto(RowReceiver& receiver, const std::string& sql, const Params& params) {
    Guarded([&] {
        const StatementText text(sql);
        CheckedStatement(driver(), text).Stream(ByPosition(text, params), receiver);
    });
}

void Connection::BeginTransaction(TransactionMode mode) {
    if (InTransaction()) throw DbError("A transaction is already open on this connection");
    driver().Begin(mode);
    // Set only after Begin has succeeded; a failed begin leaves no transaction to end.
    transaction_ = TransactionState::Open;
}

void Connection::CommitTransaction() {
    // The rollback has already happened, so the state is cleared before the throw and the caller
    // may begin a new transaction.
    if (transaction_ == TransactionState::Failed) {
        transaction_ = TransactionState::None;
        ThrowRolledBack();
    }
    if (transaction_ == TransactionState::None) throw DbError("No transaction is open on this connection");
    try {
        driver_->Commit();
    } catch (...) {
        // AbortTransaction leaves the state Failed, but a failed commit also ends the transaction,
        // hence the reset to None.
        AbortTransaction();
        transaction_ = TransactionState::None;
        throw;
    }
    transaction_ = TransactionState::None;
}

void Connection::RollbackTransaction() {
    AbortTransaction();
    transaction_ = TransactionState::None;
}

void Connection::AbortTransaction() {
    // Makes repeated calls harmless: after Guarded has rolled back, a second call from
    // BulkInsert's destructor does nothing.
    if (transaction_ != TransactionState::Open) return;
    // Set before the rollback, so further statements are refused even when the rollback itself
    // fails.
    transaction_ = TransactionState::Failed;
    try {
        if (driver_) driver_->Rollback();
    } catch (const DbError&) {
        // A lost connection fails the rollback too; the server drops the transaction itself.
    }
}

void Connection::ThrowRolledBack() {
    throw DbError("The transaction was rolled back after an error; end it before running further statements");
}

void Connection::Cancel() {
    // Uses driver_ directly because driver() would open a closed connection.
    if (driver_) driver_->Cancel();
}

const Dialect& Connection::dialect() { return driver().dialect(); }

Driver& Connection::driver() {
    // Opens in Existing mode, so running a statement does not create a missing SQLite file.
    Open();
    return *driver_;
}

}  // namespace db
