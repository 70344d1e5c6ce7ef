// What an engine driver gives the layer. Connection, Query and StoredProc are written
// once above these interfaces; each engine adds one Driver and one Statement.
//
// A driver's rules:
//  - every error is a DbError; a missing table or view, a duplicate key and a lost
//    connection carry their Oracle code at the head (oracle_errors.h);
//  - a statement not inside Begin/Commit commits by itself;
//  - parameters are the marks ":name" of the StatementText, each bound by its position
//    there; the layer gives every position a value (a missing one raises ORA-01008 above
//    the driver), and a parameter the engine sees that the text has not raises ORA-01008;
//    an empty text binds as null;
//  - a statement may outlive its driver: then it only raises errors, and freeing it is safe.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/rows.h"
#include "db/statement_text.h"

namespace db {

class Dialect;

// The statement, once prepared, runs any number of times with new values.
class Statement {
public:
    virtual ~Statement() = default;
    // Every row, read to the end; no value is null. A statement that returns no columns
    // raises DbError.
    virtual Rows Open(BoundValues values) = 0;
    // Every row, handed over as it is read and held no longer; the same rules as Open.
    virtual void Stream(BoundValues values, RowReceiver& receiver) = 0;
    // The number of rows inserted, changed or deleted.
    virtual int64_t Execute(BoundValues values) = 0;
    // Sends the statement without waiting for its reply, outside any transaction, where
    // the driver sends ahead (Driver::ReceiveAhead reads the replies in the order sent,
    // Driver::LastTicket names the one just sent). False when it cannot go now: the caller
    // reads the replies due and runs it in turn.
    virtual bool SendAhead(BoundValues, bool /*opens*/) { return false; }
};

// Rows appended to one table (bulk_insert.h); values in the order of the columns given.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Add(const std::vector<Value>& row) = 0;
    // Every row added is in the table afterwards, or this raises.
    virtual void Finish() = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual std::unique_ptr<Statement> Prepare(const StatementText& text) = 0;
    // The engine's quickest way to append rows; the names are plain identifiers.
    virtual std::unique_ptr<RowSink> OpenRowSink(const std::string& table, const std::vector<std::string>& columns) = 0;

    // The engine's transaction; Connection keeps its state and the rule on errors.
    virtual void Begin(TransactionMode mode) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    virtual const Dialect& dialect() const = 0;
    // Whether its statements can be sent ahead of their replies (Statement::SendAhead).
    virtual bool SendsAhead() const { return false; }
    // The ticket of the statement last sent ahead: never 0, and no two alike in the process.
    virtual uint64_t LastTicket() const { return 0; }
    // The reply to the oldest statement sent ahead and not yet read, when it is the one of
    // the ticket: its error (StalePlanError when its kept plan went stale on the way), or
    // null; the rows of one that opens land in `rows`. Another ticket reads nothing and
    // gets an error.
    virtual std::exception_ptr ReceiveAhead(uint64_t /*ticket*/, Rows& /*rows*/) { return nullptr; }

    // From any thread, while the driver lives: the statement running now ends with an error
    // soon, and so does every later one; for a session that is to be given up.
    virtual void Cancel() = 0;

    // For tests: from now on every statement fails as on a lost connection
    // ("ORA-03114") until the connection is opened anew.
    virtual void MarkBroken() = 0;
};

// The reply of a statement sent ahead whose plan the server had to drop: it did not run,
// and runs once prepared anew.
class StalePlanError : public DbError {
public:
    using DbError::DbError;
};

inline bool BindsAsNull(const Value& value) {
    return value.IsNull() || (value.kind() == Value::Kind::Text && value.AsString().empty());
}

}  // namespace db
