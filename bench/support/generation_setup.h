// The platform database the generation benchmarks run on: one SMS sub-template that every
// record matches, composed from columns, a format macro and a date pattern, and records
// of the interface table made by one statement.
#pragma once

#include <cstdint>
#include <string>

#include "db/connection.h"

namespace benchsupport {

inline constexpr char kInterfaceTable[] = "tsmssend1_DBSet";
inline constexpr int kSubTemplate = 1;

// The platform tables, the local interface table mapped as the type says ("2" a local
// table, "3" database mode), the sub-template and `records` records with serials from 1.
void CreateGenerationPlatform(db::Connection& connection, int records, const std::string& mappingType);

// Records `first` to `last` of a TSMSSEND table (the local copy or the direct-sales one).
void AddSendRecords(db::Connection& connection, const std::string& table, int first, int last);

// One call of pkg_sms_ds.createvelto for the sub-template: the SMS it made.
int64_t CallCreateVelto(db::Connection& connection);

}  // namespace benchsupport
