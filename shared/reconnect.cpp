#include "shared/reconnect.h"

#include <string>

#include "db/connection.h"
#include "db/query.h"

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

}  // namespace velto
