// The platform's sending channels as the template window's channel list reads them: the
// channel interfaces (tsms_pipedef, c_commontype '1' for an interface whose channels every
// template may use) and the channels of each interface (tum_msgpipe).
#pragma once

#include <vector>

#include "db/connection.h"
#include "db/dialect.h"

namespace schema {

std::vector<db::TableDef> ChannelTables();

// Two common interfaces with their channels and one interface that is not common.
void InsertDemoChannels(db::Connection& connection);

}  // namespace schema
