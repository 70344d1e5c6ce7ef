// The logger's display queue: entries the host shows in its window and then releases.
#pragma once

#include <cstdint>
#include <string>

#include "velto/host_context.h"

namespace servicelog {

constexpr int32_t kAlertColour = 255;    // red
constexpr int32_t kInfoColour = 32768;   // green

// Adds one entry with the stamped text; a null queue takes nothing.
void Enqueue(TLockedLogList* list, int32_t colour, std::string stampedText);

}  // namespace servicelog
