// A statement with named parameters (":name") on a connection: opened for rows or
// executed for none. The rows of an opened query stay readable after Detach().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/data_set.h"

namespace db {

class CheckedStatement;
class StatementText;

class DB_API Query : public DataSet {
public:
    explicit Query(Connection* connection = nullptr);
    ~Query();

    void SetConnection(Connection* connection);
    Connection* connection() const { return connection_; }
    // Detaches from the connection; rows already read stay.
    void Detach() { SetConnection(nullptr); }

    // Drops the parameters; the same text keeps its prepared statement (while the
    // connection is not opened anew), so a loop that sets it each time runs fast. The
    // text's parameter names are found here, once; each value is kept at its position.
    void SetSQL(std::string sql);
    const std::string& SQL() const;
    // A name the text does not mark is ignored.
    void SetParam(const std::string& name, Value value);
    // For a loop that binds the same names many times: the position of a name in the
    // text (letter case ignored; none when the text has no such mark), found once, then
    // each value set at its position.
    std::optional<size_t> ParamPosition(const std::string& name) const;
    void SetParamAt(size_t position, Value value);
    void ClearParams();

    // Opens the connection when it is closed. Errors raise DbError.
    void Open();
    int64_t ExecSQL();
    void Close() { ClearRows(); }

private:
    friend class Pipeline;
    CheckedStatement& Prepared();
    // The statement run with values kept apart from the query's own (null where not given).
    Rows Read(const std::vector<const Value*>& values);
    int64_t Execute(const std::vector<const Value*>& values);

    Connection* connection_ = nullptr;
    std::unique_ptr<const StatementText> text_;
    std::vector<Value> values_;          // by position
    std::vector<const Value*> given_;    // by position: into values_, null until set
    std::unique_ptr<CheckedStatement> statement_;
    uint64_t statementGeneration_ = 0;
};

}  // namespace db
