// The master direct-sales template: one tsms_task row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "db/data_set.h"
#include "persistent.h"

class TSmsTask : public TPersistent {
public:
    int32_t l_smsid = 0;
    std::string c_taskcode;
    std::string c_describe;   // the template's name
    std::string c_smscontent;
    std::string c_sendmode;
    bool c_isuse = false;
    int32_t c_priority = 0;
    bool c_canorder = false;
    bool c_ucanorder = false;
    bool c_connecterOrder = false;
    bool c_channelOrder = false;
    bool c_meidaOrder = false;
    bool c_providerOrder = false;
    int32_t l_limmitdate = 0;
    int32_t l_limmittimes = 0;
    int32_t l_limmittimee = 0;
    std::string c_customerlevel;    // level numbers, each followed by ","
    std::string c_ucustomerlevel;
    bool c_autosetsendflg = false;
    bool c_checkTask = false;
    bool c_checkWait = false;
    bool l_checked = false;
    bool c_cut = false;
    bool l_haschild = false;
    bool c_sendorder = false;
    bool c_ismaster = false;
    std::string c_masterTaskcode;
    bool c_isMMS = false;
    std::string c_subject;
    bool c_system = false;
    std::string c_mobilelist;
    std::string c_busintype;
    std::string c_businsubtype;
    std::string c_params;
    std::string c_canorderfrom;     // "0" to "3"
    std::string c_specialorder;
    std::string c_trigertype;
    std::string c_addadvert;
    std::string c_specialtype;
    bool c_embeded = false;
    std::string c_validate;         // "0", "1" or "2"
    bool c_fundorder = false;
    bool c_usevaliddate = false;
    std::string c_uppasswdmode;
    int32_t l_depart = 0;           // L_SERIAL of the department, 0 for none

    const char* ClassName() const override { return "TSmsTask"; }
    void Assign(const TPersistent& source) override;

    // The record of the current row of a "select * from tsms_task" statement.
    static std::unique_ptr<TSmsTask> FromRow(const db::DataSet& row);
};
