// The stand-ins of pkg_sms_ds.get_veltodata and pkg_sms_ds.get_dssenddata: the rows of the
// generation query window, narrowed by the conditions of p_where (read, never pasted).
// Both only read: they run without the write lock, and their rows stream to a caller that
// takes them as they come.
//   get_veltodata: the records of the SMS interface table (tsms_synonym row 2), with
//     C_IDENTITYNAME (the identity type's caption from the dictionary table of row 3, when
//     that table has the dictionary's columns), C_CREATESTATUS ("已生成" once a sub-template
//     has generated the record with status '1', else "未生成") and D_CREATEDATE (the record's
//     VC_MACHINEDATE as "yyyy-mm-dd hh:mm:ss"); conditions on d_createdate, n_serial and
//     c_createstatus, the last on its code ('1' generated, '0' not).
//   get_dssenddata: the generated messages, C_MEDIATYPE by name ("短信", "微信");
//     conditions on d_createdate and n_serial.
#pragma once

#include "platform_schema.h"

namespace schema {

// Registers both procedures; PKG_SMS_DS must be registered first.
void RegisterDsQueryProcedures();

}  // namespace schema
