// The stand-in of pkg_sms_ds.savedstask: stores the properties of the master direct-sales
// template that the template window edits.
#pragma once

namespace schema {

// Registers the procedure with the package PKG_SMS_DS, which must be registered first.
void RegisterSaveDsTask();

}  // namespace schema
