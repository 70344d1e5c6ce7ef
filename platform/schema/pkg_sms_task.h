// The stand-in of the platform package pkg_sms_task: copying a direct-sales sub-template
// with its SMS and WeChat macros, and deleting a copied one with them.
#pragma once

namespace schema {

inline constexpr const char* kSmsTaskPackage = "PKG_SMS_TASK";
// The date the package of a new platform database answers.
inline constexpr const char* kSmsTaskPublishedDate = "20120628";

void RegisterSmsTaskPackage();

}  // namespace schema
