// The stand-in of pkg_sms_ds.createvelto: composes and stores the pending SMS and WeChat
// messages of the registered, enabled sub-templates from the interface records, then moves
// the settled serial on (ds_serial_watermark.h). A message too long for its column is
// refused for its own record; p_errorinfo answers one line per record refused (at most 4000
// bytes), empty when there is none, for the caller's log.
#pragma once

#include <vector>

#include "db/procedure_registry.h"
#include "platform_schema.h"

namespace schema {

// The nine parameters the procedure declares, in their order.
SCHEMA_API std::vector<db::ProcedureParamDecl> CreateVeltoParameters();

// Registers the procedure with the database layer; PKG_SMS_DS must be registered first.
SCHEMA_API void RegisterCreateVelto();

// The procedure's body, for a caller that wants to call it directly.
void CreateVelto(db::ProcedureCall& call);

}  // namespace schema
