// The direct-sales routines' reconnection of a lost connection: the reconnect idiom with a
// proof on a connection of its own, reported as "直销短信处理线程开始重连<database>...",
// then "...连接<database>成功！" or "...连接<database>失败：<message>" (both alerts) and
// a 10 ms pause after a failure. Never raises.
#pragma once

#include "db/connection.h"
#include "velto/host_context.h"

namespace engine {

// database: "客服数据库" or "直销数据库"; report false writes no line.
bool ReconnectWithLines(TServiceLog* log, db::Connection& connection, const char* database, bool report);

}  // namespace engine
