#include "db/postgres/postgres_errors.h"

#include <string>
#include <string_view>

#include "db/oracle_errors.h"

namespace db {

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string NativeText(PGconn* connection, const PGresult* result) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary) return Trimmed(PQerrorMessage(connection));
    std::string text = primary;
    if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL)) text += std::string(kDetailMark) + detail;
    return text;
}

bool MeansLostConnection(std::string_view state) {
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

// At connect there is no SQLSTATE: the server's refusals while it cannot take sessions
// (the states 57P01 to 57P03 of a statement) are known by their texts.
bool MeansServerUnavailable(std::string_view native) {
    constexpr std::string_view kTexts[] = {
        "the database system is shutting down",
        "the database system is starting up",
        "the database system is in recovery mode",
        "the database system is not yet accepting connections",
    };
    for (std::string_view text : kTexts)
        if (native.find(text) != std::string_view::npos) return true;
    return false;
}

}  // namespace

DbError PostgresCommandError(PGconn* connection, const PGresult* result) {
    const std::string native = NativeText(connection, result);
    const char* field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string_view state = field ? field : "";
    if (state == "42P01") return DbError(oracle::TableMissing(native));
    if (state == "23505") return DbError(oracle::UniqueViolated(native));
    if (MeansLostConnection(state) || PQstatus(connection) == CONNECTION_BAD)
        return DbError(oracle::CommunicationLost(native));
    return DbError(native);
}

DbError PostgresConnectError(PGconn* connection) {
    const std::string native = connection ? Trimmed(PQerrorMessage(connection)) : "out of memory";
    // A server that asked for a password, or answered at all, was reached; one that cannot
    // take sessions for a while is as good as lost.
    const bool reached = connection && (PQconnectionNeedsPassword(connection) || PQconnectionUsedPassword(connection) ||
                                        native.find("FATAL:") != std::string::npos);
    return DbError(reached && !MeansServerUnavailable(native) ? native : oracle::CommunicationLost(native));
}

}  // namespace db
