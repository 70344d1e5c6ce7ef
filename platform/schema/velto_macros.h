// The SMS macros the generation procedure composes with (tsms_taskmacrods): the general
// ones (l_taskid 0) and those of each sub-template.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"
#include "velto_composer.h"

namespace schema {

struct TemplateMacro {
    int64_t owner = 0;
    std::string macro;      // "<name>"
    std::string describe;   // trimmed
    std::string content;    // the format text of a format macro
    std::string type;       // "2" a format macro
};

std::vector<TemplateMacro> LoadTemplateMacros(db::Connection& connection);

// The macros a sub-template knows: its own and the general ones.
bool BelongsTo(const TemplateMacro& macro, int64_t smsid);

// Format macros of one sub-template: the general ones, overridden by its own.
FormatMacros FormatMacrosOf(const std::vector<TemplateMacro>& macros, int64_t smsid);

}  // namespace schema
