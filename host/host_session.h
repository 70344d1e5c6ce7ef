// Everything the host owns for the library: the platform connection, the logger with its
// file and display queue, the operator, the skin list, and the context that points to them.
#pragma once

#include <filesystem>
#include <string>

#include "host/host_records.h"

struct HostOptions {
    std::string database;    // connection string, or a SQLite file path
    std::string operatorCode = "admin";
    std::string hostFolder;  // settings files; the executable's folder when empty
    std::string logFolder;   // <host folder>/log when empty
};

// The host's records with a platform database and a service log file of the host's own.
class HostSession : public HostRecords {
public:
    explicit HostSession(const HostOptions& options);
    ~HostSession();

    // A path or a connection string (SQLite or PostgreSQL) as the connection string the
    // layer takes; an empty one names the default file.
    static std::string ToConnectionString(const std::string& database, const std::filesystem::path& defaultFile);
    // The connection string as it may be shown or logged: the password masked.
    static std::string Displayable(const std::string& connectionString);

    // Makes room for a new database of the connection string: an embedded file is removed
    // with its journal; a server database is used as it is and must be empty.
    static void RemoveEmbeddedFile(const std::string& connectionString);
    // The same for the platform database, its connection closed first.
    void RemoveEmbeddedDatabase();

private:
    void OpenLogFile(const std::string& folder);
};
