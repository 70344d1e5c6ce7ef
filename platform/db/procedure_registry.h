// The stand-in stored procedures, written in C++ once above the drivers and registered
// by "package.procedure" (letter case ignored), so that every connection can call them.
// One registry per process, shared by the host, the library and the tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/stored_proc.h"

namespace db {

// A parameter as the procedure declares it; a call must give exactly these, by name
// and direction.
struct ProcedureParamDecl {
    std::string name;
    ParamType type = ParamType::String;
    ParamDirection direction = ParamDirection::Input;
};

// What a running procedure sees: the calling connection, inside the call's transaction,
// the values given and the outputs it sets.
class DB_API ProcedureCall {
public:
    // With a receiver, the rows the call returns go to it as they are read.
    ProcedureCall(Connection& connection, std::vector<ProcParam>& params, RowReceiver* receiver = nullptr)
        : connection_(connection), params_(params), receiver_(receiver) {}

    Connection& connection() const { return connection_; }
    // An input or input-output parameter's value; an empty text arrives as null.
    const Value& Input(const std::string& name) const;
    // An output or input-output parameter; outputs never set are null after the call.
    void SetOutput(const std::string& name, Value value);
    // The rows the call returns when it is opened.
    void SetRows(Rows rows) { rows_ = std::move(rows); hasRows_ = true; }
    // The rows of a select as the rows the call returns: handed to the caller's receiver as
    // they are read when it gave one, held otherwise.
    void SelectRows(const std::string& sql, const Params& params);
    // The same, each row passed on by a receiver made around the one that takes the rows.
    using RowsThrough = std::function<std::unique_ptr<RowReceiver>(RowReceiver& to)>;
    void SelectRows(const std::string& sql, const Params& params, const RowsThrough& through);

    bool HasRows() const { return hasRows_; }
    Rows TakeRows() { return std::move(rows_); }

private:
    ProcParam& Find(const std::string& name, bool output) const;

    Connection& connection_;
    std::vector<ProcParam>& params_;
    RowReceiver* receiver_;
    Rows rows_;
    bool hasRows_ = false;
};

using ProcedureBody = std::function<void(ProcedureCall&)>;
// Whether the database behind a connection holds a package.
using PackageProbe = std::function<bool(Connection&)>;

// What a procedure does to the database: one that only reads runs in a read-only
// transaction, so that it never waits for a writer nor holds one up.
enum class ProcedureAccess { Writes, ReadsOnly };

struct Procedure {
    std::string package;   // upper case
    std::string name;      // upper case
    std::vector<ProcedureParamDecl> params;
    ProcedureBody body;
    PackageProbe packageHeld;
    ProcedureAccess access = ProcedureAccess::Writes;
};

class DB_API ProcedureRegistry {
public:
    static ProcedureRegistry& Instance();

    // A package must be registered before its procedures.
    void RegisterPackage(const std::string& package, PackageProbe held);
    void RegisterProcedure(const std::string& package, const std::string& procedure,
                           std::vector<ProcedureParamDecl> params, ProcedureBody body,
                           ProcedureAccess access = ProcedureAccess::Writes);

    // The procedure of "package.procedure", or none.
    std::shared_ptr<const Procedure> Find(const std::string& qualifiedName) const;

private:
    mutable std::shared_mutex lock_;
    std::map<std::string, PackageProbe> packages_;
    std::map<std::string, std::shared_ptr<const Procedure>> procedures_;
};

}  // namespace db
