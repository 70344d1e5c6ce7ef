/*
 * Prepares one insert for the table and runs it once for each row added, so Finish has nothing
 * left to write.
 */
#include "db/statement_row_sink.h"

#include "db/insert_sql.h"

namespace db {

namespace {

class StatementRowSink : public RowSink {
public:
    StatementRowSink(Driver& driver, const std::string& table, const std::vector<std::string>& columns)
        : text_(InsertValuesSql(table, columns)), insert_(driver.Prepare(text_)), values_(columns.size()) {}

    void Add(const std::vector<Value>& row) override {
        // Only pointers are passed on, so the row must stay alive and unchanged until Execute
        // returns.
        for (size_t i = 0; i < row.size(); ++i) values_[i] = &row[i];
        insert_->Execute(values_);
    }

    void Finish() override {}

private:
    // Must stay declared before insert_: members are initialised in this order, and the statement
    // is prepared from this text.
    const StatementText text_;
    std::unique_ptr<Statement> insert_;
    std::vector<const Value*> values_;
};

}  // namespace

std::unique_ptr<RowSink> OpenStatementRowSink(Driver& driver, const std::string& table,
                                              const std::vector<std::string>& columns) {
    return std::make_unique<StatementRowSink>(driver, table, columns);
}

}  // namespace db
