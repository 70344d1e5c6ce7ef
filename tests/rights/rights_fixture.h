// A host over a platform database whose rights tables hold a few operators, groups and
// grants, with its log file in a fresh folder and every message box recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/log_file_reader.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"

namespace righttest {

// Operators: admin (1) in group 10; zhang (2) in groups 10 and 20; li (3) in none.
// Rights of OPALDESK / SMS: TaskEdit granted to group 10; SmsQuery to zhang personally
// and to group 20, and to li personally; ParamSet only by grants that reach nobody (a
// flag "2" naming admin, a personal grant to user 20, a group grant to group 3).
// TaskAudit exists only for other systems and classes, and admin holds it there.
class RightsWorld {
public:
    explicit RightsWorld(const std::string& connectionString);
    ~RightsWorld();

    bool Check(const std::string& operatorCode, const std::string& rightCode, bool showRefusal);

    // Texts of the boxes shown since the last call, in order; all must be captioned "系统提示".
    std::vector<std::string> TakeBoxes();

    testsupport::TempDir temp;
    testsupport::MessageRecorder recorder;
    std::unique_ptr<testsupport::TestHost> host;
    testsupport::LogFileReader logFile{temp / "logs" / "Orvane.log"};
};

}  // namespace righttest
