/*
 * Checks rows against the column limits and passes them to a row sink obtained from the
 * connection's driver. The constructor opens the sink, the two add methods feed it and Finish
 * completes it. Work on the sink runs inside Connection::Guarded, so an exception there rolls back
 * the open transaction.
 */
#include "db/bulk_insert.h"

#include "db/db_error.h"
#include "db/dialect.h"
#include "db/driver.h"
#include "db/statement_limits.h"

namespace db {

BulkInsert::BulkInsert(Connection& connection, const std::string& table, const std::vector<std::string>& columns)
    : connection_(connection),
      columns_(columns.size()),
      limits_(std::make_unique<StatementLimits>(table, columns)),
      values_(columns.size()) {
    for (const std::string& name : columns)
        if (!IsPlainIdentifier(name)) throw DbError("'" + name + "' is no plain identifier");
    if (!IsPlainIdentifier(table)) throw DbError("'" + table + "' is no plain identifier");
    sink_ = connection_.Guarded([&] { return connection_.driver().OpenRowSink(table, columns); });
}

// The sink gives the connection back first (a copy it ends drops its rows), then the rows
// that reached the table go with the transaction.
BulkInsert::~BulkInsert() {
    if (finished_) return;
    sink_.reset();
    connection_.AbortTransaction();
}

void BulkInsert::CheckSize(const std::vector<Value>& row) const {
    // This runs before Refusal, which fills values_ by the row's own size: a longer row would
    // write past its end.
    if (row.size() != columns_) throw DbError("A row for a bulk insert has " + std::to_string(row.size()) +
                                              " values for " + std::to_string(columns_) + " columns");
}

std::optional<std::string> BulkInsert::Refusal(const std::vector<Value>& row) {
    // The pointers borrow from the row and are good only for the check that follows; the vector is
    // reused from row to row.
    for (size_t i = 0; i < row.size(); ++i) values_[i] = &row[i];
    return limits_->Refusal(values_);
}

void BulkInsert::Add(const std::vector<Value>& row) {
    CheckSize(row);
    connection_.Guarded([&] {
        if (std::optional<std::string> refusal = Refusal(row)) throw DbError(*refusal);
        sink_->Add(row);
    });
}

std::optional<std::string> BulkInsert::AddAllOrNone(const std::vector<std::vector<Value>>& rows) {
    for (const std::vector<Value>& row : rows) CheckSize(row);
    return connection_.Guarded([&]() -> std::optional<std::string> {
        // Every row is checked before the first is added. If the third of three is refused, the
        // sink has seen none of them, and returning the message instead of throwing keeps the
        // transaction open.
        for (const std::vector<Value>& row : rows)
            if (std::optional<std::string> refusal = Refusal(row)) return refusal;
        for (const std::vector<Value>& row : rows) sink_->Add(row);
        return std::nullopt;
    });
}

void BulkInsert::Finish() {
    // Set first because a throw below already makes Guarded roll back, leaving the destructor
    // nothing to abort.
    finished_ = true;
    connection_.Guarded([&] { sink_->Finish(); });
}

}  // namespace db
