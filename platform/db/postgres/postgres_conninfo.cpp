/*
 * Translates a connection string into two parallel lists, libpq keywords and their values. The
 * entries are walked in order into one Params, where a later entry for a keyword replaces an
 * earlier one, so a Data Source and an Initial Catalog both set "dbname" and the last of them
 * counts. The fixed encoding and the default timeout come after the walk, once every given value
 * is known.
 */
#include "db/postgres/postgres_conninfo.h"

#include <libpq-fe.h>

#include <algorithm>
#include <set>

#include "db/ascii_case.h"
#include "db/db_error.h"

namespace db {

namespace {

const std::set<std::string>& LibpqKeywords() {
    static const std::set<std::string> keywords = [] {
        std::set<std::string> names;
        PQconninfoOption* options = PQconndefaults();
        for (PQconninfoOption* option = options; option && option->keyword; ++option) names.insert(option->keyword);
        PQconninfoFree(options);
        return names;
    }();
    return keywords;
}

// Empty text does not count as digits, so "host:/db" is refused instead of falling back to a
// default port.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DbError BadDataSource(const std::string& dataSource) {
    return DbError("The Data Source '" + dataSource + "' is not of the form host[:port]/database");
}

// Keeps both lists equally long, with each keyword in them once: values[i] belongs to keywords[i].
class Params {
public:
    // The last value given for a keyword counts.
    void Set(const std::string& keyword, const std::string& value) {
        for (size_t i = 0; i < result_.keywords.size(); ++i)
            if (result_.keywords[i] == keyword) {
                result_.values[i] = value;
                return;
            }
        result_.keywords.push_back(keyword);
        result_.values.push_back(value);
    }
    void SetDefault(const std::string& keyword, const std::string& value) {
        if (std::find(result_.keywords.begin(), result_.keywords.end(), keyword) == result_.keywords.end())
            Set(keyword, value);
    }
    PostgresConnectParams Take() { return std::move(result_); }

private:
    PostgresConnectParams result_;
};

void SetDataSource(Params& params, const std::string& dataSource) {
    // The last slash divides, since a socket folder has slashes of its own:
    // "/run/pg:5433/platform" gives host "/run/pg", port "5433" and database "platform".
    const size_t slash = dataSource.rfind('/');
    if (slash == std::string::npos || slash + 1 == dataSource.size()) throw BadDataSource(dataSource);
    std::string host = dataSource.substr(0, slash);
    std::string port;
    // Brackets are handled before any search for a colon, as the address itself holds colons:
    // "[::1]:5433" gives "::1" and "5433".
    if (host.starts_with("[")) {
        const size_t close = host.find(']');
        if (close == std::string::npos) throw BadDataSource(dataSource);
        std::string rest = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!rest.empty()) {
            if (!rest.starts_with(":") || !AllDigits(rest.substr(1))) throw BadDataSource(dataSource);
            port = rest.substr(1);
        }
    } else if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (!AllDigits(port)) throw BadDataSource(dataSource);
    }
    // An empty host or port is not set, which leaves the choice to libpq or to an earlier entry.
    if (!host.empty()) params.Set("host", host);
    if (!port.empty()) params.Set("port", port);
    params.Set("dbname", dataSource.substr(slash + 1));
}

}  // namespace

PostgresConnectParams ToPostgresConnectParams(const ConnectionString& connectionString) {
    Params params;
    for (const auto& [key, value] : connectionString.Entries()) {
        if (EqualsIgnoreCase(key, "Data Source"))
            SetDataSource(params, value);
        else if (EqualsIgnoreCase(key, "User ID"))
            params.Set("user", value);
        else if (EqualsIgnoreCase(key, "Password"))
            params.Set("password", value);
        else if (EqualsIgnoreCase(key, "Initial Catalog"))
            params.Set("dbname", value);
        else if (LibpqKeywords().contains(key))
            params.Set(key, value);
    }
    // Set after the entries, so it overrides a client_encoding among them, while a connect_timeout
    // given there stands.
    params.Set("client_encoding", "UTF8");
    params.SetDefault("connect_timeout", "10");
    return params.Take();
}

}  // namespace db
