#include "db/bulk_insert.h"

#include "db/db_error.h"
#include "db/dialect.h"
#include "driver.h"
#include "statement_limits.h"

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

void BulkInsert::Add(const std::vector<Value>& row) {
    if (row.size() != columns_) throw DbError("A row for a bulk insert has " + std::to_string(row.size()) +
                                              " values for " + std::to_string(columns_) + " columns");
    connection_.Guarded([&] {
        for (size_t i = 0; i < row.size(); ++i) values_[i] = &row[i];
        limits_->Check(values_);
        sink_->Add(row);
    });
}

void BulkInsert::Finish() {
    finished_ = true;
    connection_.Guarded([&] { sink_->Finish(); });
}

}  // namespace db
