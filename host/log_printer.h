// The host's log window on the terminal: the queued entries, red alerts and green
// information lines.
#pragma once

#include "host_session.h"

void PrintLog(HostSession& session);
