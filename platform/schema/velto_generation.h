// One call's generation, sub-template by sub-template: the interface records above a
// given serial that the sub-template matches and has not generated yet, composed and
// written in bulk (its messages, then each record's status), so that a call costs a few
// round trips whatever the number of records. A message that a column of the message
// table cannot hold (its GBK bytes, as the database layer counts them) is refused for its
// own record, which is noted as not generated and reported in one line.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "db/connection.h"
#include "velto_composer.h"
#include "velto_sub_templates.h"

namespace schema {

class VeltoGeneration {
public:
    // columns: those of the interface table.
    VeltoGeneration(db::Connection& connection, std::string interfaceTable, std::vector<std::string> columns,
                    std::time_t now);

    // above: records at or below this serial are not read.
    void Run(const SubTemplate& t, const CompositionRules& rules, int64_t above);

    int64_t SmsCount() const { return smsCount_; }
    int64_t WeChatCount() const { return weChatCount_; }
    int64_t RecordCount() const { return int64_t(records_.size()); }
    int64_t WeChatRecordCount() const { return int64_t(weChatRecords_.size()); }
    // One line per record refused, joined by "\n", within kRefusalBytes; those beyond
    // are counted in a last line.
    std::string Refusals() const;

    static constexpr size_t kRefusalBytes = 4000;

private:
    void NoteRefusal(const std::string& line);

    db::Rows PendingRecords(const SubTemplate& t, const CompositionRules& rules, int64_t above) const;

    db::Connection& connection_;
    std::string interfaceTable_;
    std::vector<std::string> columns_;
    std::string now_;
    int64_t nextSerial_ = 1;
    int64_t smsCount_ = 0;
    int64_t weChatCount_ = 0;
    std::unordered_set<int64_t> records_;
    std::unordered_set<int64_t> weChatRecords_;
    std::string refusals_;
    int64_t refusalsLeftOut_ = 0;
};

}  // namespace schema
