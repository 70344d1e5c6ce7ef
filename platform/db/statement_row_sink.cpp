#include "statement_row_sink.h"

namespace db {

namespace {

// "insert into T (a, b) values (:a, :b)": the marks' positions are the columns' order.
StatementText InsertText(const std::string& table, const std::vector<std::string>& columns) {
    std::string names, marks;
    for (const std::string& column : columns) {
        names += (names.empty() ? "" : ", ") + column;
        marks += (marks.empty() ? ":" : ", :") + column;
    }
    return StatementText("insert into " + table + " (" + names + ") values (" + marks + ")");
}

class StatementRowSink : public RowSink {
public:
    StatementRowSink(Driver& driver, const std::string& table, const std::vector<std::string>& columns)
        : text_(InsertText(table, columns)), insert_(driver.Prepare(text_)), values_(columns.size()) {}

    void Add(const std::vector<Value>& row) override {
        for (size_t i = 0; i < row.size(); ++i) values_[i] = &row[i];
        insert_->Execute(values_);
    }

    void Finish() override {}

private:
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
