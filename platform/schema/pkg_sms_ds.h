// The stand-in of the platform package PKG_SMS_DS.
#pragma once

namespace schema {

inline constexpr const char* kSmsDsPackage = "PKG_SMS_DS";
// The date the package of a new platform database answers.
inline constexpr const char* kSmsDsPublishedDate = "20120628";

void RegisterSmsDsPackage();

}  // namespace schema
