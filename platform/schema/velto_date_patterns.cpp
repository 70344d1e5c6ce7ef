#include "velto_date_patterns.h"

#include <algorithm>

#include "db/ascii_case.h"

namespace schema {

namespace {

constexpr int64_t kMaster = -1;
constexpr std::string_view kPatternSuffix = "格式";

// The columns a plain macro described so stands for, in upper case.
std::vector<std::string> NamedColumns(const std::string& parameterName, const std::vector<TemplateMacro>& macros,
                                      int64_t smsid) {
    std::string_view described = parameterName;
    if (described.ends_with(kPatternSuffix)) described.remove_suffix(kPatternSuffix.size());
    std::vector<std::string> columns;
    for (const TemplateMacro& macro : macros) {
        const bool plain = macro.type != "2" && macro.type != "3";
        if (!plain || !BelongsTo(macro, smsid) || macro.describe.empty() || macro.describe != described) continue;
        if (macro.macro.size() > 2 && macro.macro.front() == '<' && macro.macro.back() == '>')
            columns.push_back(db::ToUpperAscii(macro.macro.substr(1, macro.macro.size() - 2)));
    }
    return columns;
}

// 0 for the sub-template's own parameters, 1 for the general ones, 2 for the master's;
// -1 for another sub-template's.
int Level(int64_t owner, int64_t smsid) {
    if (owner == smsid) return 0;
    if (owner == 0) return 1;
    return owner == kMaster ? 2 : -1;
}

}  // namespace

const std::vector<std::string>& DateColumns() {
    static const std::vector<std::string> columns = {"VC_REQUESTDATE", "VC_BEGINDATE",   "VC_ENDDATE",
                                                     "VC_SYSDATE",     "VC_TIPIDVALIDATE", "VC_CONFIRMDATE",
                                                     "C_SYSTARTDATE",  "C_SYENDDATE",    "VC_HOPEDATE"};
    return columns;
}

VeltoDatePatterns VeltoDatePatterns::Load(db::Connection& connection) {
    VeltoDatePatterns patterns;
    const db::Rows own = connection.Select(
        "select L_TASKID, trim(C_PARAMNAME), trim(C_VALUE) from TSMS_TASKPARAMDS where trim(C_TYPE) = '0' "
        "order by L_SERIAL");
    for (size_t i = 0; i < own.Count(); ++i)
        patterns.parameters_.push_back({own.Row(i)[0].AsInteger(), own.Row(i)[1].AsString(), own.Row(i)[2].AsString()});
    const db::Rows master = connection.Select(
        "select trim(f.c_describe), trim(f.c_format) from tsms_task_datafmt f where trim(f.c_type) = '0' and "
        "f.l_smsid in (select t.l_smsid from tsms_task t where t.c_mastertaskcode = 'DS') order by f.l_smsid, f.l_serial");
    for (size_t i = 0; i < master.Count(); ++i)
        patterns.parameters_.push_back({kMaster, master.Row(i)[0].AsString(), master.Row(i)[1].AsString()});
    return patterns;
}

ColumnDatePatterns VeltoDatePatterns::For(int64_t smsid, const std::vector<TemplateMacro>& macros) const {
    struct Candidate {
        int rank;
        std::vector<std::string> columns;
        const std::string* pattern;
    };
    std::vector<Candidate> candidates;
    for (const Parameter& parameter : parameters_) {
        const int level = Level(parameter.owner, smsid);
        if (level < 0 || parameter.pattern.empty()) continue;
        std::vector<std::string> named = NamedColumns(parameter.name, macros, smsid);
        const bool everyDate = named.empty();
        candidates.push_back({level * 2 + (everyDate ? 1 : 0), everyDate ? DateColumns() : std::move(named),
                              &parameter.pattern});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    ColumnDatePatterns dates;
    for (const Candidate& candidate : candidates)
        for (const std::string& column : candidate.columns) dates.emplace(column, DatePattern(*candidate.pattern));
    return dates;
}

}  // namespace schema
