#include "host/host_records.h"

HostRecords::HostRecords(const std::string& connectionString, const std::string& operatorCode)
    : connection_(connectionString) {
    operator_.UserCode = operatorCode;
    dataModule_.conn = &connection_;
    dataModule_.skinList = &skins_;
    logFile_.MaxLines = 100000;
    log_.List = &logList_;
    log_.Lock = &fileLock_;
    log_.LogFile = &logFile_;
    rightContext_.Connection = &connection_;
    rightContext_.ServiceLog = &log_;
    context_.OperatorInfo = &operator_;
    context_.DataModule = &dataModule_;
    context_.ServiceLog = &log_;
    context_.RightContext = &rightContext_;
    context_.PipeSwitches = &pipeSwitches_;
}

std::vector<std::unique_ptr<TLogContent>> HostRecords::DrainLog() {
    std::vector<std::unique_ptr<TLogContent>> entries;
    std::lock_guard lock(logList_.Lock);
    for (auto& item : logList_.Items) entries.push_back(std::move(item));
    logList_.Items.clear();
    return entries;
}
