// A stored-procedure call with explicitly created parameters, by name "package.procedure"
// (letter case ignored). Executed, or opened when the procedure returns rows.
#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "db/data_set.h"

namespace db {

enum class ParamType { String, Integer, Float };
enum class ParamDirection { Input, Output, InputOutput };

struct ProcParam {
    std::string name;
    ParamType type = ParamType::String;
    ParamDirection direction = ParamDirection::Input;
    int size = 0;       // longest text an output may return
    Value value;
};

class DB_API StoredProc : public DataSet {
public:
    explicit StoredProc(Connection* connection = nullptr);

    void SetConnection(Connection* connection) { connection_ = connection; }
    void SetProcedureName(std::string name) { name_ = std::move(name); }
    const std::string& ProcedureName() const { return name_; }

    void ClearParameters() { params_.clear(); }
    void CreateParameter(std::string name, ParamType type, ParamDirection direction,
                         int size, Value value);
    void SetParamValue(const std::string& name, Value value);
    // A parameter's value, after the call for outputs; letter case ignored.
    const Value& ParamValue(const std::string& name) const;

    // A call whose parameters do not match the procedure's declaration raises DbError,
    // as does an unknown procedure or one whose package the database does not hold.
    void Execute();
    void Open();
    // As Open, the rows handed to the receiver as they are read; none are held here.
    void OpenInto(RowReceiver& receiver);
    void Close() { ClearRows(); }

private:
    void Call(bool wantRows, RowReceiver* receiver);

    Connection* connection_ = nullptr;
    std::string name_;
    std::vector<ProcParam> params_;
};

}  // namespace db
