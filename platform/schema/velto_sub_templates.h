// The sub-templates a generation call composes for: the enabled tsms_taskds rows among
// the numbers it was given that have the SMS or the WeChat medium, with what their
// messages carry for the platform's sender.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"

namespace schema {

struct SubTemplate {
    int64_t smsid = 0;
    std::string businflag, status, functionno;   // trimmed; empty matches every record
    bool sms = false, weChat = false;
    std::string content, wxContent, wxGenerated;
    db::Value pipe, limitDate, limitStart, limitEnd, sendModel, checkWait, wxTaskId, wxUrl, wxTopColor;
};

// numbers: integers joined by ",", placed into the statement as they stand.
std::vector<SubTemplate> EnabledSubTemplates(db::Connection& connection, const std::string& numbers);

}  // namespace schema
