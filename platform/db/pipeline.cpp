#include "db/pipeline.h"

#include <mutex>
#include <set>

#include "db/checked_statement.h"
#include "db/db_error.h"
#include "db/driver.h"
#include "db/error_of.h"
#include "db/oracle_errors.h"
#include "db/query.h"

namespace db {

namespace {

// The connections with an open pipeline: a second one would read the first one's replies.
std::mutex openLock;
std::set<const Connection*> openOn;

bool StalePlan(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const StalePlanError&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

Pipeline::Pipeline(Connection& connection) : connection_(connection) {
    const std::lock_guard<std::mutex> lock(openLock);
    if (!openOn.insert(&connection_).second)
        throw DbError("A pipeline is open on this connection already; only one may be open at a time");
}

Pipeline::~Pipeline() {
    Discard();
    const std::lock_guard<std::mutex> lock(openLock);
    openOn.erase(&connection_);
}

void Pipeline::Execute(Query& query, uint64_t mark) { Send(query, false, mark); }

void Pipeline::Open(Query& query, uint64_t mark) { Send(query, true, mark); }

void Pipeline::Send(Query& query, bool opens, uint64_t mark) {
    Entry entry;
    entry.query = &query;
    entry.opens = opens;
    entry.mark = mark;
    entry.session = connection_.Connected() ? connection_.Generation() : 0;
    // Kept also for a statement that goes ahead: a stale plan runs it again with them.
    entry.values.reserve(query.given_.size());
    entry.given.reserve(query.given_.size());
    for (const Value* value : query.given_) {
        entry.given.push_back(value != nullptr);
        entry.values.push_back(value ? *value : Value());
    }
    // Behind a held statement everything waits its turn, so that the order stays.
    if (!Holding() && CanSendAhead(query)) {
        bool ahead = SendAhead(entry);
        if (!ahead) {
            ReadAll();   // a statement to be prepared needs the connection to itself
            ahead = SendAhead(entry);
        }
        if (ahead) entry.state = State::OnWire;
    }
    entries_.push_back(std::move(entry));
}

bool Pipeline::CanSendAhead(const Query& query) {
    if (query.connection_ != &connection_ || connection_.InTransaction()) return false;
    bool can = false;
    const std::exception_ptr unopened = ErrorOf([&] { can = connection_.driver().SendsAhead(); });
    return !unopened && can;
}

// A statement that cannot be prepared or refuses its values is held, to fail again with
// the same error when it runs.
bool Pipeline::SendAhead(Entry& entry) {
    bool sent = false;
    const std::exception_ptr refused =
        ErrorOf([&] { sent = entry.query->Prepared().SendAhead(entry.query->given_, entry.opens); });
    if (refused || !sent) return false;
    entry.session = connection_.Generation();
    entry.ticket = connection_.driver().LastTicket();
    return true;
}

bool Pipeline::Holding() const {
    for (const Entry& entry : entries_)
        if (entry.state == State::Held) return true;
    return false;
}

void Pipeline::Run(Entry& entry) {
    entry.state = State::Replied;
    // Sent to a session closed since: it went with it, as on an engine that sends ahead.
    if (entry.session != 0 && (!connection_.Connected() || connection_.Generation() != entry.session)) {
        entry.error = std::make_exception_ptr(DbError(oracle::NotConnected()));
        return;
    }
    std::vector<const Value*> values;
    for (size_t i = 0; i < entry.values.size(); ++i) values.push_back(entry.given[i] ? &entry.values[i] : nullptr);
    entry.error = ErrorOf([&] {
        if (entry.opens)
            entry.rows = entry.query->Read(values);
        else
            entry.query->Execute(values);
    });
}

void Pipeline::ReadReply(Entry& entry) {
    entry.state = State::Replied;
    // A session closed since has dropped the replies with it.
    if (!connection_.Connected() || connection_.Generation() != entry.session) {
        entry.error = std::make_exception_ptr(DbError(oracle::NotConnected()));
        return;
    }
    entry.error = connection_.driver().ReceiveAhead(entry.ticket, entry.rows);
    entry.stale = StalePlan(entry.error);
}

void Pipeline::ReadAll() {
    for (Entry& entry : entries_)
        if (entry.state == State::OnWire) ReadReply(entry);
}

std::exception_ptr Pipeline::Receive() {
    if (entries_.empty()) return std::make_exception_ptr(DbError("No statement was sent"));
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    if (entry.state == State::OnWire) ReadReply(entry);
    if (entry.stale) {
        ReadAll();   // the statement is prepared anew, which needs the connection to itself
        entry.state = State::Held;
        entry.error = nullptr;
    }
    if (entry.state == State::Held) Run(entry);
    if (entry.opens) {
        entry.query->ClearRows();
        if (!entry.error) entry.query->SetRows(std::move(entry.rows));
    }
    return entry.error;
}

void Pipeline::Discard() {
    ReadAll();
    entries_.clear();
}

}  // namespace db
