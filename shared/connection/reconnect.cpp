#include "shared/connection/reconnect.h"

#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "db/connection.h"
#include "db/query.h"
#include "shared/log/service_log.h"

namespace velto {

namespace {
constexpr char kProof[] = "select 1 from dual";
constexpr char kDetourString[] = "1";
}  // namespace

void ReconnectConnection(db::Connection& connection, const ReconnectOptions& options) {
    const std::string real = (options.realStringFrom ? *options.realStringFrom : connection).ConnectionString();
    try {
        connection.Close();
        connection.SetConnectionString(kDetourString);
        connection.Open();
    } catch (const std::exception&) {
        // Expected: "1" names no provider.
    }
    connection.Close();
    connection.SetConnectionString(real);
    connection.Open();
    switch (options.proof) {
        case ReconnectProof::None:
            break;
        case ReconnectProof::OnTarget:
            connection.Select(kProof);
            break;
        case ReconnectProof::OwnQuery: {
            db::Connection own(real);
            db::Query query(&own);
            query.SetSQL(kProof);
            query.Open();
            break;
        }
    }
}

bool ReconnectWithLines(TServiceLog* log, db::Connection& connection, const char* database, bool report) {
    if (report) servicelog::LogInfo(log, std::string("直销短信处理线程开始重连") + database + "...");
    try {
        ReconnectConnection(connection, {{}, ReconnectProof::OwnQuery});
        if (report) servicelog::LogAlert(log, std::string("直销短信处理线程连接") + database + "成功！");
        return true;
    } catch (const std::exception& e) {
        if (report) servicelog::LogAlert(log, std::string("直销短信处理线程连接") + database + "失败：" + e.what());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    }
}

}  // namespace velto
