#include "db/query.h"

#include "ascii_case.h"
#include "db/db_error.h"
#include "driver.h"

namespace db {

Query::Query(Connection* connection) : connection_(connection) {}

Query::~Query() = default;

void Query::SetConnection(Connection* connection) {
    if (connection == connection_) return;
    statement_.reset();
    connection_ = connection;
}

void Query::SetSQL(std::string sql) {
    params_.clear();
    if (sql == sql_) return;
    statement_.reset();
    sql_ = std::move(sql);
}

void Query::SetParam(const std::string& name, Value value) {
    for (Param& param : params_)
        if (EqualsIgnoreCase(param.name, name)) {
            param.value = std::move(value);
            return;
        }
    params_.push_back({name, std::move(value)});
}

void Query::Open() {
    ClearRows();
    if (!connection_) throw DbError("Missing Connection or ConnectionString");
    SetRows(connection_->Guarded([&] { return Prepared().Open(params_); }));
}

int64_t Query::ExecSQL() {
    if (!connection_) throw DbError("Missing Connection or ConnectionString");
    return connection_->Guarded([&] { return Prepared().Execute(params_); });
}

Statement& Query::Prepared() {
    Driver& driver = connection_->driver();
    if (!statement_ || statementGeneration_ != connection_->Generation()) {
        statement_.reset();
        statement_ = driver.Prepare(sql_);
        statementGeneration_ = connection_->Generation();
    }
    return *statement_;
}

}  // namespace db
