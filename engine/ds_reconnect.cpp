#include "engine/ds_reconnect.h"

#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "shared/reconnect.h"
#include "shared/service_log.h"

namespace engine {

bool ReconnectWithLines(TServiceLog* log, db::Connection& connection, const char* database, bool report) {
    if (report) servicelog::LogInfo(log, std::string("直销短信处理线程开始重连") + database + "...");
    try {
        velto::ReconnectConnection(connection, {{}, velto::ReconnectProof::OwnQuery});
        if (report) servicelog::LogAlert(log, std::string("直销短信处理线程连接") + database + "成功！");
        return true;
    } catch (const std::exception& e) {
        if (report) servicelog::LogAlert(log, std::string("直销短信处理线程连接") + database + "失败：" + e.what());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    }
}

}  // namespace engine
