// The records a host owns for the library, wired together as the library expects:
// operator, platform connection, logger with its file lock and display queue, skin list,
// right context and channel switches, and the context that points to them.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/connection.h"
#include "velto/host_context.h"

class HostRecords {
public:
    explicit HostRecords(const std::string& connectionString, const std::string& operatorCode = "admin");
    HostRecords(const HostRecords&) = delete;
    HostRecords& operator=(const HostRecords&) = delete;

    THostContext* Context() { return &context_; }
    db::Connection& Connection() { return connection_; }
    TServiceLog& Log() { return log_; }
    TServiceLogFile& LogFile() { return logFile_; }
    std::vector<std::string>& Skins() { return skins_; }
    TPipeSwitches& PipeSwitches() { return pipeSwitches_; }

    // Takes the queued log entries out, oldest first.
    std::vector<std::unique_ptr<TLogContent>> DrainLog();

private:
    db::Connection connection_;
    TOperatorInfo operator_;
    std::vector<std::string> skins_;
    TdmCall dataModule_;
    TLockedLogList logList_;
    std::mutex fileLock_;
    TServiceLogFile logFile_;
    TServiceLog log_;
    TRightContext rightContext_;
    TPipeSwitches pipeSwitches_;
    THostContext context_{};
};
