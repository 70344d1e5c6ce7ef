// A direct-sales sub-template (one tsms_taskds row), or a category of sub-templates in
// the template tree (l_smsid -1 with only c_type and c_typename).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "db/data_set.h"

class TVeltoTask {
public:
    static constexpr int32_t kCategory = -1;

    int32_t l_smsid = 0;
    std::string c_type;        // "1" application, "2" confirmation, "3" other
    std::string c_typename;
    std::string c_businflag;
    std::string c_status;      // "1" success, "2" failure
    std::string c_functionno;
    std::string c_taskname;
    std::string c_content;     // SMS content with macros
    std::string c_isuse;       // "1" enabled
    int32_t l_limmitdate = 0;  // days; 0 for no day limit
    int32_t l_limmittimes = 0; // minutes after midnight
    int32_t l_limmittimee = 0;
    std::string c_mediatype;   // codes each followed by ",": "0," SMS, "1," WeChat
    std::string c_wxtaskid;
    std::string c_wxtopcolor;
    std::string c_wxurl;
    std::string c_wxcontent;
    std::string c_wxsmscontent;
    int32_t c_sendmodel = 0;   // index of the send strategy
    std::string c_pipe;        // interface,channel; per channel; empty for all
    int32_t l_smsidmain = 0;
    std::string c_ismaster;    // "1" for a main sub-template
    std::string c_checkwait;

    bool IsCategory() const { return l_smsid == kCategory; }

    static std::unique_ptr<TVeltoTask> Category(std::string type, std::string typeName);
    // The record of the current row of the sub-template statement.
    static std::unique_ptr<TVeltoTask> FromRow(const db::DataSet& row);
};
