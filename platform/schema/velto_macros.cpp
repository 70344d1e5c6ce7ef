#include "velto_macros.h"

namespace schema {

namespace {

constexpr char kFormatMacro[] = "2";

}  // namespace

std::vector<TemplateMacro> LoadTemplateMacros(db::Connection& connection) {
    const db::Rows rows =
        connection.Select("select l_taskid, c_macro, trim(c_describe), c_content, c_type from tsms_taskmacrods");
    std::vector<TemplateMacro> macros;
    for (size_t i = 0; i < rows.Count(); ++i) {
        const std::vector<db::Value>& r = rows.Row(i);
        macros.push_back({r[0].AsInteger(), r[1].AsString(), r[2].AsString(), r[3].AsString(), r[4].AsString()});
    }
    return macros;
}

bool BelongsTo(const TemplateMacro& macro, int64_t smsid) { return macro.owner == 0 || macro.owner == smsid; }

FormatMacros FormatMacrosOf(const std::vector<TemplateMacro>& macros, int64_t smsid) {
    FormatMacros formats;
    for (int64_t owner : {int64_t(0), smsid})
        for (const TemplateMacro& macro : macros)
            if (macro.owner == owner && macro.type == kFormatMacro) formats[macro.macro] = macro.content;
    return formats;
}

}  // namespace schema
