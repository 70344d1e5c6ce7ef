// A connection to a database, made from a connection string:
//   "Provider=SQLite;Data Source=<file>"
//   "Provider=PostgreSQL;Data Source=<host[:port]/database>;User ID=<user>;Password=<password>"
// Every statement commits by itself. A connection may be made in one thread and used in
// another afterwards, one thread at a time; ConnectionString() may be read from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db_api.h"
#include "rows.h"
#include "value.h"

namespace db {

class Dialect;
class Driver;

struct Param {
    std::string name;   // without the leading ':'
    Value value;
};
using Params = std::vector<Param>;

class DB_API Connection {
public:
    explicit Connection(std::string connectionString = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A copy, safe to take while another thread changes it.
    std::string ConnectionString() const;
    // Only while closed; raises DbError on an open connection.
    void SetConnectionString(std::string connectionString);

    // Raises DbError with the engine's message; a string naming no known provider fails.
    void Open();
    void Close();
    bool Connected() const;

    // One statement with ":name" parameters bound by value; opens the connection first
    // when it is closed. An empty text is bound as null.
    Rows Select(const std::string& sql, const Params& params = {});
    int64_t Execute(const std::string& sql, const Params& params = {});

    // How the engine writes what differs between engines (opening the connection when needed).
    const Dialect& dialect();

    // The open driver (opening the connection when needed); for the layer's own classes.
    Driver& driver();
    // Changes whenever the connection is opened anew, so cached statements can tell
    // that they belong to an earlier session; no two sessions in the process share one.
    uint64_t Generation() const { return generation_; }

private:
    mutable std::mutex stringLock_;
    std::string connectionString_;
    std::unique_ptr<Driver> driver_;
    uint64_t generation_ = 0;
};

}  // namespace db
