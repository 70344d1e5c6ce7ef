// Whether the logged-in operator holds a right of the platform's rights tables, granted
// personally or to one of the operator's groups.
#pragma once

#include <string>

#include "velto/host_context.h"

namespace velto {

// Only rights of this system and class count.
inline constexpr char kRightSystem[] = "OPALDESK";
inline constexpr char kRightClass[] = "SMS";

// True when at least one grant of the right reaches the operator; false otherwise, failures
// included. Proves the context's connection first and brings it back when it was lost.
// With showRefusal, a refusal names the missing right (or that no such right exists) in a
// box; failures are always shown and written with their statement to the log file. Never
// raises.
bool CheckOperatorRight(TRightContext* context, const std::string& operatorCode, const std::string& rightCode,
                        bool showRefusal);

}  // namespace velto
