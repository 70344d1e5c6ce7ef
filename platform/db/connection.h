// A connection to a database, made from a connection string:
//   "Provider=SQLite;Data Source=<file>"
//   "Provider=PostgreSQL;Data Source=<host[:port]/database>;User ID=<user>;Password=<password>"
// Outside a transaction every statement commits by itself. Inside one (BeginTransaction),
// statements and stored-procedure calls run without committing; the first error rolls the
// whole transaction back, and every further statement fails until the caller ends it, so
// that nothing after a failure can commit half a write. A connection may be made in one
// thread and used in another afterwards, one thread at a time; ConnectionString() may be
// read from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/db_api.h"
#include "db/rows.h"
#include "db/value.h"

namespace db {

class Dialect;
class Driver;

struct Param {
    std::string name;   // without the leading ':'
    Value value;
};
using Params = std::vector<Param>;

// A read-only transaction takes no write lock (SQLite begins it deferred; PostgreSQL
// refuses any write inside it), so that a long read never holds up a writer.
enum class TransactionMode { ReadWrite, ReadOnly };

// Whether opening may make the database: only an SQLite file is ever made.
enum class OpenMode { Existing, CreateMissing };

class DB_API Connection {
public:
    explicit Connection(std::string connectionString = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A copy, safe to take while another thread changes it.
    std::string ConnectionString() const;
    // Only while closed; raises DbError on an open connection.
    void SetConnectionString(std::string connectionString);

    // Raises DbError with the engine's message; a string naming no known provider fails,
    // and so does one naming an SQLite file that does not exist.
    void Open();
    // Open, making the SQLite file when it does not exist yet: for the commands and
    // fixtures that create a database. A server database must exist already.
    void OpenOrCreate();
    void Close();
    bool Connected() const;

    // One statement with ":name" parameters bound by value; opens the connection first
    // when it is closed. An empty text is bound as null.
    Rows Select(const std::string& sql, const Params& params = {});
    int64_t Execute(const std::string& sql, const Params& params = {});
    // As Select, the rows handed to the receiver as they are read instead of held.
    void SelectInto(RowReceiver& receiver, const std::string& sql, const Params& params = {});

    // One transaction at a time; beginning a second raises DbError. Commit raises when the
    // transaction was rolled back by an error and ends it all the same; Rollback never raises
    // and does nothing when no transaction is open.
    void BeginTransaction(TransactionMode mode = TransactionMode::ReadWrite);
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return transaction_ != TransactionState::None; }

    // For the layer's own classes: runs one statement's work, failing at once in a
    // transaction that an earlier error rolled back, and rolling the open transaction
    // back when the work fails.
    template <typename Work>
    auto Guarded(Work work) -> decltype(work()) {
        if (transaction_ == TransactionState::Failed) ThrowRolledBack();
        try {
            return work();
        } catch (...) {
            AbortTransaction();
            throw;
        }
    }
    // Rolls an open transaction back after an error; it stays open, failed, until ended.
    void AbortTransaction();

    // From another thread, while this connection is open and stays so: ends the statement
    // running now and every later one with an error; the connection is then to be closed.
    void Cancel();

    // How the engine writes what differs between engines (opening the connection when needed).
    const Dialect& dialect();

    // The open driver (opening the connection when needed); for the layer's own classes.
    Driver& driver();
    // Changes whenever the connection is opened anew, so cached statements can tell
    // that they belong to an earlier session; no two sessions in the process share one.
    uint64_t Generation() const { return generation_; }

private:
    enum class TransactionState { None, Open, Failed };
    void Open(OpenMode mode);
    [[noreturn]] static void ThrowRolledBack();

    mutable std::mutex stringLock_;
    std::string connectionString_;
    std::unique_ptr<Driver> driver_;
    uint64_t generation_ = 0;
    TransactionState transaction_ = TransactionState::None;
};

// A transaction for a scope: rolled back when the scope is left without Commit().
class DB_API Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.BeginTransaction(); }
    ~Transaction() {
        if (!ended_) connection_.RollbackTransaction();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        ended_ = true;
        connection_.CommitTransaction();
    }

private:
    Connection& connection_;
    bool ended_ = false;
};

}  // namespace db
