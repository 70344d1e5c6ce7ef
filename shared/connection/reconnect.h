// Bringing a lost connection back: a detour over the connection string "1" (whose opening
// fails on purpose and drops what the provider kept of the old session), then the real
// string again, and where the caller wants it a proof statement.
#pragma once

#include "velto/host_context.h"

namespace db { class Connection; }

namespace velto {

enum class ReconnectProof {
    None,      // the reopening is the proof
    OnTarget,  // "select 1 from dual" on the reconnected connection
    OwnQuery,  // "select 1 from dual" on a connection of its own made from the real string
};

struct ReconnectOptions {
    // Where the real connection string comes from, read before the detour: the host's
    // connection when a caller rebuilds its own with the host's string; none means the
    // reconnected connection itself.
    const db::Connection* realStringFrom = nullptr;
    ReconnectProof proof = ReconnectProof::OnTarget;
};

// Failures of the detour are ignored; failures of the reopening and the proof raise
// db::DbError, which the caller reports in its own way.
void ReconnectConnection(db::Connection& connection, const ReconnectOptions& options = {});

// The direct-sales routines' form (the table copy and the column probe): the idiom with a
// proof on a connection of its own, reported as "直销短信处理线程开始重连<database>...",
// then "...连接<database>成功！" or "...连接<database>失败：<message>" (both alerts) and a
// 10 ms pause after a failure. database: "客服数据库" or "直销数据库"; report false writes
// no line. Never raises.
bool ReconnectWithLines(TServiceLog* log, db::Connection& connection, const char* database, bool report);

}  // namespace velto
