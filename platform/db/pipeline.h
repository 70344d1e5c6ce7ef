// Statements sent to the database ahead of their replies, on one connection: each runs on
// its own, as it would when run alone, in the order sent, and the replies come back in that
// order. A loop that sends its next statements before it reads the last replies keeps the
// server busy instead of waiting on it. Where the engine cannot send ahead, inside a
// transaction, or for a statement that cannot go ahead (one refusing its values), the
// statement is held here and runs when its reply is received, after every one before it;
// one dropped unreceived never runs.
//
// While replies are due, the connection runs no other statement; a query must outlive the
// reply to what it sent, with its text unchanged; its values are taken as they stand when
// it is sent.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <vector>

#include "connection.h"
#include "db_api.h"
#include "rows.h"

namespace db {

class Query;

class DB_API Pipeline {
public:
    explicit Pipeline(Connection& connection);
    // Reads and drops every reply still due.
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Nothing raises here: a refusal comes back with the statement's reply.
    void Execute(Query& query);
    void Open(Query& query);

    // The reply to the oldest statement not yet received: its error, or null. An open's
    // rows land in its query (none after an error).
    std::exception_ptr Receive();
    size_t Pending() const { return entries_.size(); }
    // Reads and drops every reply still due.
    void Discard();

private:
    enum class State { Held, OnWire, Replied };
    struct Entry {
        Query* query = nullptr;
        bool opens = false;
        State state = State::Held;
        std::vector<Value> values;       // held: the query's values when it was sent
        std::vector<bool> given;
        std::exception_ptr error;
        Rows rows;
    };

    void Send(Query& query, bool opens);
    bool CanSendAhead(const Query& query);
    bool SendAhead(Query& query, bool opens);
    bool Holding() const;
    void Run(Entry& entry);
    void ReadReply(Entry& entry);
    void ReadAll();

    Connection& connection_;
    uint64_t generation_ = 0;   // of the session the statements on the wire went to
    std::deque<Entry> entries_;
};

}  // namespace db
