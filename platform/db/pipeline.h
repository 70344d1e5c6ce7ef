// Statements sent to the database ahead of their replies, on one connection: each runs on
// its own, as it would when run alone, in the order sent, and the replies come back in that
// order. A loop that sends its next statements before it reads the last replies keeps the
// server busy instead of waiting on it. Where the engine cannot send ahead, inside a
// transaction, or for a statement that cannot go ahead (one refusing its values), the
// statement is held here and runs when its reply is received, after every one before it;
// one dropped unreceived never runs.
//
// Each statement sent keeps the session it went to and the driver's ticket for it: a reply
// is taken only for the statement it answers, and once the connection was opened anew the
// statements sent to the old session come back as lost, whatever the new session answers.
// One pipeline at a time per connection. A statement whose kept plan went stale on the way
// is prepared anew and run again once no other reply is due.
//
// While replies are due, the connection runs no other statement; a query must outlive the
// reply to what it sent, with its text unchanged; its values are taken as they stand when
// it is sent.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <vector>

#include "db/connection.h"
#include "db/db_api.h"
#include "db/rows.h"

namespace db {

class Query;

class DB_API Pipeline {
public:
    // Raises DbError when another pipeline is open on the connection.
    explicit Pipeline(Connection& connection);
    // Reads and drops every reply still due.
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Nothing raises here: a refusal comes back with the statement's reply. The mark is the
    // caller's own note of what the statement is for, given back by FrontMark().
    void Execute(Query& query, uint64_t mark = 0);
    void Open(Query& query, uint64_t mark = 0);

    // The reply to the oldest statement not yet received: its error, or null. An open's
    // rows land in its query (none after an error).
    std::exception_ptr Receive();
    size_t Pending() const { return entries_.size(); }
    // The mark of the oldest statement not yet received; only while one is pending.
    uint64_t FrontMark() const { return entries_.front().mark; }
    // Reads and drops every reply still due.
    void Discard();

private:
    enum class State { Held, OnWire, Replied };
    struct Entry {
        Query* query = nullptr;
        bool opens = false;
        uint64_t mark = 0;
        State state = State::Held;
        uint64_t session = 0;   // the connection's generation it was sent to
        uint64_t ticket = 0;    // the driver's, for the reply
        std::vector<Value> values;   // the query's values when it was sent
        std::vector<bool> given;
        std::exception_ptr error;
        bool stale = false;   // its plan went stale on the way: to run again
        Rows rows;
    };

    void Send(Query& query, bool opens, uint64_t mark);
    bool CanSendAhead(const Query& query);
    bool SendAhead(Entry& entry);
    bool Holding() const;
    void Run(Entry& entry);
    void ReadReply(Entry& entry);
    void ReadAll();

    Connection& connection_;
    std::deque<Entry> entries_;
};

}  // namespace db
