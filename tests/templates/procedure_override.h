// Replaces a stand-in procedure's body for the life of the object, so that a test can
// answer as the platform package would in cases the stand-in never reaches.
#pragma once

#include <memory>
#include <string>

#include "db/procedure_registry.h"

namespace templatetest {

class ProcedureOverride {
public:
    ProcedureOverride(const std::string& qualifiedName, db::ProcedureBody body)
        : registered_(db::ProcedureRegistry::Instance().Find(qualifiedName)) {
        db::ProcedureRegistry::Instance().RegisterProcedure(registered_->package, registered_->name, registered_->params,
                                                            std::move(body));
    }
    ~ProcedureOverride() {
        db::ProcedureRegistry::Instance().RegisterProcedure(registered_->package, registered_->name, registered_->params,
                                                            registered_->body);
    }
    ProcedureOverride(const ProcedureOverride&) = delete;
    ProcedureOverride& operator=(const ProcedureOverride&) = delete;

private:
    std::shared_ptr<const db::Procedure> registered_;
};

}  // namespace templatetest
