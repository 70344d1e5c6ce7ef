#include "db/stored_proc.h"

#include "db/ascii_case.h"
#include "db/db_error.h"
#include "db/driver.h"
#include "db/oracle_errors.h"
#include "db/procedure_registry.h"

namespace db {

namespace {

ProcParam* FindParam(std::vector<ProcParam>& params, const std::string& name) {
    for (ProcParam& param : params)
        if (EqualsIgnoreCase(param.name, name)) return &param;
    return nullptr;
}

// The call gives each declared parameter once, in its declared direction, and no other.
bool MatchesDeclaration(const std::vector<ProcedureParamDecl>& declared, const std::vector<ProcParam>& given) {
    if (declared.size() != given.size()) return false;
    for (const ProcedureParamDecl& decl : declared) {
        int found = 0;
        for (const ProcParam& param : given)
            if (EqualsIgnoreCase(param.name, decl.name)) {
                if (param.direction != decl.direction) return false;
                ++found;
            }
        if (found != 1) return false;
    }
    return true;
}

// As the database converts a value between a parameter's type and the variable's.
Value Converted(const Value& value, ParamType type) {
    if (value.IsNull()) return value;
    try {
        switch (type) {
        case ParamType::String:
            return value.kind() == Value::Kind::Text ? value : Value(value.AsString());
        case ParamType::Integer:
            return Value(value.AsInteger());
        case ParamType::Float:
            break;
        }
        return Value(value.AsFloat());
    } catch (const DbError& e) {
        throw DbError(oracle::ValueError(e.what()));
    }
}

size_t CharacterCount(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// The call's own copy of the parameters as the procedure receives them: inputs in the
// declared types (an empty text as null), outputs null until it sets them.
std::vector<ProcParam> Received(const Procedure& procedure, std::vector<ProcParam> params) {
    for (ProcParam& param : params) {
        if (param.direction == ParamDirection::Output) {
            param.value = Value();
            continue;
        }
        for (const ProcedureParamDecl& decl : procedure.params)
            if (EqualsIgnoreCase(decl.name, param.name))
                param.value = BindsAsNull(param.value) ? Value() : Converted(param.value, decl.type);
    }
    return params;
}

// The outputs as the caller's parameters take them back.
void Returned(std::vector<ProcParam>& params) {
    for (ProcParam& param : params) {
        if (param.direction == ParamDirection::Input) continue;
        param.value = Converted(param.value, param.type);
        if (param.type == ParamType::String && CharacterCount(param.value.AsString()) > size_t(param.size))
            throw DbError(oracle::BufferTooSmall());
    }
}

}  // namespace

StoredProc::StoredProc(Connection* connection) : connection_(connection) {}

void StoredProc::CreateParameter(std::string name, ParamType type, ParamDirection direction, int size, Value value) {
    params_.push_back({std::move(name), type, direction, size, std::move(value)});
}

void StoredProc::SetParamValue(const std::string& name, Value value) {
    ProcParam* param = FindParam(params_, name);
    if (!param) throw DbError("Parameter '" + name + "': Item cannot be found in the collection corresponding to the requested name or ordinal.");
    param->value = std::move(value);
}

const Value& StoredProc::ParamValue(const std::string& name) const {
    ProcParam* param = FindParam(const_cast<std::vector<ProcParam>&>(params_), name);
    if (!param) throw DbError("Parameter '" + name + "': Item cannot be found in the collection corresponding to the requested name or ordinal.");
    return param->value;
}

void StoredProc::Execute() { Call(false, nullptr); }

void StoredProc::Open() { Call(true, nullptr); }

void StoredProc::OpenInto(RowReceiver& receiver) { Call(true, &receiver); }

void StoredProc::Call(bool wantRows, RowReceiver* receiver) {
    if (!connection_) throw DbError("Missing Connection or ConnectionString");
    ClearRows();
    const std::shared_ptr<const Procedure> procedure = ProcedureRegistry::Instance().Find(name_);
    if (!procedure || !procedure->packageHeld(*connection_))
        throw DbError(oracle::IdentifierNotDeclared(ToUpperAscii(name_)));
    if (!MatchesDeclaration(procedure->params, params_)) throw DbError(oracle::WrongArguments(procedure->name));

    std::vector<ProcParam> params = Received(*procedure, params_);
    ProcedureCall call(*connection_, params, receiver);
    // Inside the caller's transaction the call joins it, and its failure rolls it back;
    // otherwise it has its own, as a stored procedure has: a call broken off leaves nothing.
    // One that only reads takes no write lock.
    const bool joined = connection_->InTransaction();
    if (!joined)
        connection_->BeginTransaction(procedure->access == ProcedureAccess::ReadsOnly ? TransactionMode::ReadOnly
                                                                                      : TransactionMode::ReadWrite);
    try {
        connection_->Guarded([&] {
            procedure->body(call);
            Returned(params);
            if (wantRows && !call.HasRows()) throw DbError("The procedure returns no rows");
        });
        if (!joined) connection_->CommitTransaction();
    } catch (...) {
        if (!joined) connection_->RollbackTransaction();
        throw;
    }
    params_ = std::move(params);
    if (wantRows && !receiver) SetRows(call.TakeRows());
}

}  // namespace db
