/*
 * Gives a procedure call access to its parameters and a way to return rows, and keeps the registry
 * where procedures are found by name. Rows go straight to the call's receiver when it has one and
 * are otherwise collected in the call. Registration locks the registry exclusively while lookups
 * share the lock, and a package must be registered before its procedures.
 */
#include "db/procedure_registry.h"

#include <mutex>

#include "db/ascii_case.h"
#include "db/db_error.h"
#include "db/driver.h"

namespace db {

// An InputOutput parameter fits either request. One with the right name but the wrong direction is
// passed over, so an input and an output may share a name.
ProcParam& ProcedureCall::Find(const std::string& name, bool output) const {
    for (ProcParam& param : params_) {
        if (!EqualsIgnoreCase(param.name, name)) continue;
        const bool fits = param.direction == ParamDirection::InputOutput ||
                          (param.direction == ParamDirection::Output) == output;
        if (fits) return param;
    }
    throw DbError("The procedure has no " + std::string(output ? "output" : "input") + " parameter " + name);
}

const Value& ProcedureCall::Input(const std::string& name) const {
    // Static because a reference to it is returned and must outlive this call.
    static const Value null;
    const Value& value = Find(name, false).value;
    return BindsAsNull(value) ? null : value;
}

void ProcedureCall::SetOutput(const std::string& name, Value value) { Find(name, true).value = std::move(value); }

void ProcedureCall::SelectRows(const std::string& sql, const Params& params) {
    if (receiver_) {
        connection_.SelectInto(*receiver_, sql, params);
        // Reached only when the select returns, so one that throws leaves the flag as it was.
        hasRows_ = true;
    } else {
        SetRows(connection_.Select(sql, params));
    }
}

void ProcedureCall::SelectRows(const std::string& sql, const Params& params, const RowsThrough& through) {
    if (receiver_) {
        connection_.SelectInto(*through(*receiver_), sql, params);
        hasRows_ = true;
        return;
    }
    // Without a receiver the chain built by through still needs an end to write to: held gathers
    // the rows that come out of it, which then become the call's own.
    struct Held : RowReceiver {
        void Columns(const std::vector<std::string>& names) override { rows = Rows(names); }
        void Row(const std::vector<Value>& values) override { rows.Add(values); }
        Rows rows;
    } held;
    connection_.SelectInto(*through(held), sql, params);
    SetRows(std::move(held.rows));
}

ProcedureRegistry& ProcedureRegistry::Instance() {
    static ProcedureRegistry registry;
    return registry;
}

void ProcedureRegistry::RegisterPackage(const std::string& package, PackageProbe held) {
    std::unique_lock guard(lock_);
    packages_[ToUpperAscii(package)] = std::move(held);
}

void ProcedureRegistry::RegisterProcedure(const std::string& package, const std::string& procedure,
                                          std::vector<ProcedureParamDecl> params, ProcedureBody body,
                                          ProcedureAccess access) {
    std::unique_lock guard(lock_);
    const std::string packageName = ToUpperAscii(package);
    auto held = packages_.find(packageName);
    if (held == packages_.end()) throw DbError("The package " + packageName + " is not registered");
    auto entry = std::make_shared<Procedure>(
        Procedure{packageName, ToUpperAscii(procedure), std::move(params), std::move(body), held->second, access});
    // The key is upper case throughout, so pkg.proc is stored as PKG.PROC; registering the same
    // name again replaces the entry.
    procedures_[packageName + "." + entry->name] = std::move(entry);
}

// The returned pointer keeps the procedure alive after the lock is released, even if its entry is
// replaced meanwhile; an unknown name gives null.
std::shared_ptr<const Procedure> ProcedureRegistry::Find(const std::string& qualifiedName) const {
    std::shared_lock guard(lock_);
    auto found = procedures_.find(ToUpperAscii(qualifiedName));
    return found == procedures_.end() ? nullptr : found->second;
}

}  // namespace db
