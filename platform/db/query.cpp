/*
 * Runs one SQL text with named parameters on a connection it does not own, preparing it at the
 * first run and keeping the prepared statement for later ones. SetSQL fixes the parameter
 * positions, SetParam fills them, and Open or ExecSQL hands the pointers in given_ to the
 * statement inside the connection's Guarded. Another connection, a different text or a changed
 * connection generation makes the next run prepare anew.
 */
#include "db/query.h"

#include "db/checked_statement.h"
#include "db/db_error.h"
#include "db/driver.h"

namespace db {

Query::Query(Connection* connection) : connection_(connection), text_(std::make_unique<StatementText>("")) {}

Query::~Query() = default;

void Query::SetConnection(Connection* connection) {
    if (connection == connection_) return;
    statement_.reset();
    connection_ = connection;
}

void Query::SetSQL(std::string sql) {
    if (sql != text_->sql()) {
        statement_.reset();
        text_ = std::make_unique<StatementText>(std::move(sql));
        values_.assign(text_->ParameterNames().size(), Value());
        given_.resize(values_.size());
    }
    // Needed after a new text too: resize keeps the old pointers in given_, and assign may have
    // moved the values they point to.
    ClearParams();
}

const std::string& Query::SQL() const { return text_->sql(); }

void Query::SetParam(const std::string& name, Value value) {
    if (const std::optional<size_t> position = text_->Position(name)) SetParamAt(*position, std::move(value));
}

std::optional<size_t> Query::ParamPosition(const std::string& name) const { return text_->Position(name); }

void Query::SetParamAt(size_t position, Value value) {
    if (position >= values_.size()) throw DbError("Parameter position " + std::to_string(position) + " out of range");
    values_[position] = std::move(value);
    // A parameter set to null points to a null value, while one never set stays a null pointer.
    given_[position] = &values_[position];
}

void Query::ClearParams() {
    for (Value& value : values_) value = Value();
    for (const Value*& given : given_) given = nullptr;
}

void Query::Open() {
    ClearRows();
    SetRows(Read(given_));
}

Rows Query::Read(const std::vector<const Value*>& values) {
    if (!connection_) throw DbError("Missing Connection or ConnectionString");
    return connection_->Guarded([&] { return Prepared().Open(values); });
}

int64_t Query::ExecSQL() { return Execute(given_); }

int64_t Query::Execute(const std::vector<const Value*>& values) {
    if (!connection_) throw DbError("Missing Connection or ConnectionString");
    return connection_->Guarded([&] { return Prepared().Execute(values); });
}

CheckedStatement& Query::Prepared() {
    Driver& driver = connection_->driver();
    if (!statement_ || statementGeneration_ != connection_->Generation()) {
        // Dropped first, so that when preparing throws, statement_ is empty and the next run
        // prepares again.
        statement_.reset();
        statement_ = std::make_unique<CheckedStatement>(driver, *text_);
        statementGeneration_ = connection_->Generation();
    }
    return *statement_;
}

}  // namespace db
