// The stand-in of pkg_sms_ds.createvelto: composes and stores the pending SMS and WeChat
// messages of the registered, enabled sub-templates from the interface records, then moves
// the settled serial on (ds_serial_watermark.h).
#pragma once

#include <vector>

#include "db/procedure_registry.h"
#include "platform_schema.h"

namespace schema {

// The eight parameters the procedure declares, in their order.
SCHEMA_API std::vector<db::ProcedureParamDecl> CreateVeltoParameters();

// Registers the procedure with the database layer; PKG_SMS_DS must be registered first.
SCHEMA_API void RegisterCreateVelto();

// The procedure's body, for a caller that wants to call it directly.
void CreateVelto(db::ProcedureCall& call);

}  // namespace schema
