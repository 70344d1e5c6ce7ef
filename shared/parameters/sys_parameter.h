// System parameters of the platform (tsysparameter), read over a connection of their own.
#pragma once

#include <string>

namespace velto {

// The trimmed c_value of the row whose system, class and item match without regard to
// letter case; the empty text when there is none. Errors reach the caller (value empty).
void GetSysParameter(const std::string& connectionString, const std::string& system,
                     const std::string& cls, const std::string& item, std::string& value);

}  // namespace velto
