// The library's own version and the package version gate the windows pass first.
#pragma once

#include <string>

#include "velto/host_context.h"

namespace velto {

inline constexpr char kVersionText[] = "1.0.3.2;20120628";   // version ";" build date
inline constexpr char kVersion[] = "1.0.3.2";
// The package the windows and the engine need, and its oldest acceptable date.
inline constexpr char kPackage[] = "PKG_SMS_DS";
inline constexpr char kRequiredPackageDate[] = "20111229";

// Copies kVersionText and its zero byte (17 bytes) into buffer.
void CopyVersionText(char* buffer);

// Dates "yyyymmdd" ordered byte by byte; a proper prefix is the smaller.
inline bool IsOlderDate(const std::string& date, const std::string& required) {
    return date.compare(required) < 0;
}

// Calls the procedure ("package.procedure") on the host's connection with its one output
// parameter, a text of up to `size` characters, and answers that text. Raises DbError
// when there is no connection, the call fails or the output is null.
std::string ReadPackageText(THostContext* host, const std::string& procedure, const std::string& output, int size);

// Asks <package>.GetPublishedDate on the host's connection. False once a box has been
// shown (an older package, or the check failed); the caller then returns at once.
bool CheckPkgVersion(void* applicationWindow, THostContext* host, const std::string& package,
                     const std::string& requiredDate);

}  // namespace velto
