#include "host_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "db/ascii_case.h"
#include "db/connection_string.h"
#include "ui/host_folder.h"

namespace {

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    return day;
}

std::string PrepareHostFolder(const HostOptions& options) {
    if (!options.hostFolder.empty()) {
        std::filesystem::create_directories(options.hostFolder);
        ui::SetHostFolder(std::filesystem::absolute(options.hostFolder).string());
    }
    return ui::HostFolder();
}

}  // namespace

std::string HostSession::ToConnectionString(const std::string& database, const std::filesystem::path& defaultFile) {
    if (database.find('=') != std::string::npos) return database;
    return "Provider=SQLite;Data Source=" + (database.empty() ? defaultFile.string() : database);
}

std::string HostSession::Displayable(const std::string& connectionString) {
    const db::ConnectionString parsed(connectionString);
    std::string shown;
    for (const auto& [key, value] : parsed.Entries())
        shown += (shown.empty() ? "" : ";") + key + "=" + (db::EqualsIgnoreCase(key, "Password") ? "***" : value);
    return shown;
}

void HostSession::RemoveEmbeddedFile(const std::string& connectionString) {
    const db::ConnectionString parsed(connectionString);
    if (!db::EqualsIgnoreCase(parsed.Get("Provider"), "SQLite")) return;
    const std::string file = parsed.Get("Data Source");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
}

void HostSession::RemoveEmbeddedDatabase() {
    Connection().Close();
    RemoveEmbeddedFile(Connection().ConnectionString());
}

HostSession::HostSession(const HostOptions& options)
    : HostRecords(ToConnectionString(options.database, std::filesystem::path(PrepareHostFolder(options)) / "platform.db"),
                  options.operatorCode) {
    std::string folder = ui::HostFolder();
    OpenLogFile(options.logFolder.empty() ? (std::filesystem::path(folder) / "log").string() : options.logFolder);
}

HostSession::~HostSession() {
    if (LogFile().Handle >= 0) ::close(LogFile().Handle);
}

// The host keeps the base name and rolls over daily; the first file of a run appends to
// the base file of the day.
void HostSession::OpenLogFile(const std::string& folder) {
    std::filesystem::create_directories(folder);
    LogFile().Dir = folder;
    LogFile().KeepCurrentName = true;
    LogFile().Daily = true;
    LogFile().MaxLines = 100000;
    LogFile().Day = Today();
    std::string base = folder + "/Orvane.log";
    int fd = ::open(base.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
    }
    LogFile().Handle = fd;
    LogFile().Failed = fd < 0;
}
