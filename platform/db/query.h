// A statement with named parameters (":name") on a connection: opened for rows or
// executed for none. The rows of an opened query stay readable after Detach().
#pragma once

#include <memory>
#include <string>

#include "connection.h"
#include "data_set.h"

namespace db {

class Statement;

class DB_API Query : public DataSet {
public:
    explicit Query(Connection* connection = nullptr);
    ~Query();

    void SetConnection(Connection* connection);
    Connection* connection() const { return connection_; }
    // Detaches from the connection; rows already read stay.
    void Detach() { SetConnection(nullptr); }

    // Drops the parameters; the same text keeps its prepared statement (while the
    // connection is not opened anew), so a loop that sets it each time runs fast.
    void SetSQL(std::string sql);
    const std::string& SQL() const { return sql_; }
    void SetParam(const std::string& name, Value value);
    void ClearParams() { params_.clear(); }

    // Opens the connection when it is closed. Errors raise DbError.
    void Open();
    int64_t ExecSQL();
    void Close() { ClearRows(); }

private:
    Statement& Prepared();

    Connection* connection_ = nullptr;
    std::string sql_;
    Params params_;
    std::unique_ptr<Statement> statement_;
    uint64_t statementGeneration_ = 0;
};

}  // namespace db
