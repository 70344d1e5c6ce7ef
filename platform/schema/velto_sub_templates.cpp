#include "velto_sub_templates.h"

namespace schema {

std::vector<SubTemplate> EnabledSubTemplates(db::Connection& connection, const std::string& numbers) {
    db::Rows rows = connection.Select(
        "select l_smsid, trim(c_businflag), trim(c_status), trim(c_functionno), c_mediatype, c_content, c_wxcontent, c_wxsmscontent, "
        "trim(c_pipe), l_limmitdate, l_limmittimes, l_limmittimee, c_sendmodel, c_checkwait, c_wxtaskid, c_wxurl, "
        "c_wxtopcolor from tsms_taskds where c_isuse = '1' and l_smsid in (" + numbers + ") order by l_smsid");
    std::vector<SubTemplate> templates;
    for (size_t i = 0; i < rows.Count(); ++i) {
        const std::vector<db::Value>& r = rows.Row(i);
        SubTemplate t;
        t.smsid = r[0].AsInteger();
        t.businflag = r[1].AsString();
        t.status = r[2].AsString();
        t.functionno = r[3].AsString();
        const std::string media = r[4].AsString();
        t.sms = media.find("0,") != std::string::npos;
        t.weChat = media.find("1,") != std::string::npos;
        t.content = r[5].AsString();
        t.wxContent = r[6].AsString();
        t.wxGenerated = r[7].AsString();
        t.pipe = r[8];
        t.limitDate = r[9];
        t.limitStart = r[10];
        t.limitEnd = r[11];
        t.sendModel = r[12].IsNull() ? db::Value(0) : r[12];
        t.checkWait = r[13];
        t.wxTaskId = r[14];
        t.wxUrl = r[15];
        t.wxTopColor = r[16];
        if (t.sms || t.weChat) templates.push_back(std::move(t));
    }
    return templates;
}

}  // namespace schema
