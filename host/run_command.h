// velto-host run: the main job. Starts the generation engine on the platform database,
// shows the log lines as they arrive and the counters while it runs, and stops on Ctrl-C
// or after the given seconds: stop request, poll until not running, free. Ends with the
// summary line "records=R sms=S wechat=W".
#pragma once

#include <string>

#include "engine_driver.h"
#include "host_session.h"
#include "velto_library.h"

struct RunOptions {
    std::string seconds;    // run time; until Ctrl-C when empty
    std::string interval;   // seconds between passes; 5 when empty
};

// The options as numbers; raise std::runtime_error for what is not a whole number of seconds.
int RunSeconds(const RunOptions& options);   // -1 when empty
int IntervalSeconds(const RunOptions& options);

// The summary line "records=R sms=S wechat=W".
void PrintCounts(const EngineCounts& counts);

int RunEngine(HostSession& session, const VeltoLibrary& library, const RunOptions& options);
