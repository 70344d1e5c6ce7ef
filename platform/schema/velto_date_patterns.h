// Which date pattern formats which record column in a sub-template's messages.
//   The date patterns are the parameters of type "0": a sub-template's own and the general
//   ones (TSMS_TASKPARAMDS, L_TASKID 0), and the data formats of the direct-sales master
//   templates (tsms_task_datafmt of the tsms_task rows whose c_mastertaskcode is "DS").
//   A pattern is named after what it formats: when its name, without a final "格式", is the
//   description of a plain macro "<COLUMN>" of the sub-template (its own or a general one),
//   it formats that column; otherwise it formats every date column of the record.
//   Where several apply to one column, the sub-template's own come first, then the general
//   ones, then the master's; on each of these levels one that names the column comes before
//   one for every date column, and then the lower l_serial.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"
#include "velto_composer.h"
#include "velto_macros.h"

namespace schema {

// The record columns that hold a date "yyyymmdd".
const std::vector<std::string>& DateColumns();

class VeltoDatePatterns {
public:
    static VeltoDatePatterns Load(db::Connection& connection);

    ColumnDatePatterns For(int64_t smsid, const std::vector<TemplateMacro>& macros) const;

private:
    struct Parameter {
        int64_t owner = 0;   // the sub-template; 0 general; -1 the master's data format
        std::string name;
        std::string pattern;
    };

    std::vector<Parameter> parameters_;   // in l_serial order
};

}  // namespace schema
