#include "db/pipeline.h"

#include "checked_statement.h"
#include "db/db_error.h"
#include "db/query.h"
#include "driver.h"
#include "error_of.h"
#include "oracle_errors.h"

namespace db {

Pipeline::Pipeline(Connection& connection) : connection_(connection) {}

Pipeline::~Pipeline() { Discard(); }

void Pipeline::Execute(Query& query) { Send(query, false); }

void Pipeline::Open(Query& query) { Send(query, true); }

void Pipeline::Send(Query& query, bool opens) {
    Entry entry;
    entry.query = &query;
    entry.opens = opens;
    // Behind a held statement everything waits its turn, so that the order stays.
    if (!Holding() && CanSendAhead(query)) {
        bool ahead = SendAhead(query, opens);
        if (!ahead) {
            ReadAll();   // a statement to be prepared needs the connection to itself
            ahead = SendAhead(query, opens);
        }
        if (ahead) entry.state = State::OnWire;
    }
    if (entry.state == State::Held) {
        entry.values.reserve(query.given_.size());
        entry.given.reserve(query.given_.size());
        for (const Value* value : query.given_) {
            entry.given.push_back(value != nullptr);
            entry.values.push_back(value ? *value : Value());
        }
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
bool Pipeline::SendAhead(Query& query, bool opens) {
    bool sent = false;
    const std::exception_ptr refused = ErrorOf([&] { sent = query.Prepared().SendAhead(query.given_, opens); });
    if (refused || !sent) return false;
    generation_ = connection_.Generation();
    return true;
}

bool Pipeline::Holding() const {
    for (const Entry& entry : entries_)
        if (entry.state == State::Held) return true;
    return false;
}

void Pipeline::Run(Entry& entry) {
    entry.state = State::Replied;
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
    if (!connection_.Connected() || connection_.Generation() != generation_) {
        entry.error = std::make_exception_ptr(DbError(oracle::NotConnected()));
        return;
    }
    entry.error = connection_.driver().ReceiveAhead(entry.rows);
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
