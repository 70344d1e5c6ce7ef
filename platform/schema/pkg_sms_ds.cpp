#include "pkg_sms_ds.h"

#include "db/procedure_registry.h"
#include "package_table.h"

namespace schema {

namespace {

// Both version procedures answer the date the database holds; a date set empty is
// answered as the empty text.
db::ProcedureBody AnswerPublishedDate(std::string output) {
    return [output](db::ProcedureCall& call) {
        call.SetOutput(output, PublishedDate(call.connection(), kSmsDsPackage).AsString());
    };
}

}  // namespace

void RegisterSmsDsPackage() {
    db::ProcedureRegistry& registry = db::ProcedureRegistry::Instance();
    registry.RegisterPackage(kSmsDsPackage, [](db::Connection& connection) {
        return HoldsPackage(connection, kSmsDsPackage);
    });
    registry.RegisterProcedure(kSmsDsPackage, "GetPublishedDate",
                               {{"p_publishedDate", db::ParamType::String, db::ParamDirection::Output}},
                               AnswerPublishedDate("p_publishedDate"), db::ProcedureAccess::ReadsOnly);
    registry.RegisterProcedure(kSmsDsPackage, "GetVersion",
                               {{"P_PKGVERSION", db::ParamType::String, db::ParamDirection::Output}},
                               AnswerPublishedDate("P_PKGVERSION"), db::ProcedureAccess::ReadsOnly);
}

}  // namespace schema
