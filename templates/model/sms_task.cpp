#include "sms_task.h"

#include <charconv>

#include "record_fields.h"
#include "shared/text/text_trim.h"

using templates::ExactFlag;
using templates::IntegerField;
using templates::TextField;
using templates::TrimmedFlag;

namespace {

// A decimal integer with an optional sign, or the default.
int32_t IntegerOr(const std::string& text, int32_t defaultValue) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    int32_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    return begin == end || error != std::errc() || stop != end ? defaultValue : value;
}

}  // namespace

void TSmsTask::Assign(const TPersistent& source) {
    if (const auto* task = dynamic_cast<const TSmsTask*>(&source)) {
        *this = *task;
        return;
    }
    TPersistent::Assign(source);
}

std::unique_ptr<TSmsTask> TSmsTask::FromRow(const db::DataSet& row) {
    auto t = std::make_unique<TSmsTask>();
    t->l_smsid = IntegerField(row, "l_smsid");
    t->c_taskcode = TextField(row, "c_taskcode");
    t->c_describe = TextField(row, "c_describe");
    t->c_smscontent = TextField(row, "c_smscontent");
    t->c_sendmode = TextField(row, "c_sendmode");
    t->c_isuse = TrimmedFlag(row, "c_isuse");
    t->c_priority = IntegerOr(velto::TrimBlanksAndControls(TextField(row, "c_priority")), 2);
    t->c_canorder = TrimmedFlag(row, "c_canorder");
    t->c_ucanorder = TrimmedFlag(row, "c_ucanorder");
    t->c_connecterOrder = TrimmedFlag(row, "c_connecterOrder");
    t->c_channelOrder = TrimmedFlag(row, "c_channelOrder");
    t->c_meidaOrder = TrimmedFlag(row, "c_meidaOrder");
    t->c_providerOrder = TrimmedFlag(row, "c_providerOrder");
    t->l_limmitdate = IntegerField(row, "l_limmitdate");
    t->l_limmittimes = IntegerField(row, "l_limmittimes");
    t->l_limmittimee = IntegerField(row, "l_limmittimee");
    t->c_customerlevel = TextField(row, "c_customerlevel");
    t->c_ucustomerlevel = TextField(row, "c_ucustomerlevel");
    t->c_autosetsendflg = TrimmedFlag(row, "c_autosetsendflg");
    t->c_checkTask = ExactFlag(row, "c_checkTask");
    t->c_checkWait = ExactFlag(row, "c_checkWait");
    t->l_checked = IntegerField(row, "l_checked") == 1;
    t->c_cut = TrimmedFlag(row, "c_cut");
    t->l_haschild = IntegerField(row, "l_haschild") == 1;
    t->c_sendorder = TrimmedFlag(row, "c_sendorder");
    t->c_ismaster = TrimmedFlag(row, "c_ismaster");
    t->c_masterTaskcode = TextField(row, "c_masterTaskcode");
    t->c_isMMS = ExactFlag(row, "c_isMMS");
    t->c_subject = TextField(row, "c_subject");
    t->c_system = TextField(row, "c_system") != "0";
    t->c_mobilelist = TextField(row, "c_mobilelist");
    t->c_busintype = TextField(row, "c_busintype");
    t->c_businsubtype = TextField(row, "c_businsubtype");
    t->c_params = TextField(row, "c_params");
    t->c_canorderfrom = TextField(row, "c_canorderfrom");
    t->c_specialorder = TextField(row, "c_specialorder");
    t->c_trigertype = TextField(row, "c_trigertype");
    t->c_addadvert = TextField(row, "c_addadvert");
    t->c_specialtype = TextField(row, "c_specialtype");
    t->c_embeded = TrimmedFlag(row, "c_embeded");
    const std::string validate = TextField(row, "c_validate");
    t->c_validate = validate == "2" || validate == "1" ? validate : "0";
    t->c_fundorder = TrimmedFlag(row, "c_fundorder");
    t->c_usevaliddate = TrimmedFlag(row, "c_usevaliddate");
    t->c_uppasswdmode = TextField(row, "c_uppasswdmode");
    t->l_depart = IntegerField(row, "l_depart");
    return t;
}
