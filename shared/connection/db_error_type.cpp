#include "shared/connection/db_error_type.h"

#include <string>

#include "db/ascii_case.h"
#include "db/db_error.h"

namespace {

// Upper case, tested in this order; the message is upper-cased over a to z only, so the
// bytes of the Chinese texts stay as they are.
constexpr std::string_view kConnectionLostMarkers[] = {
    "ORA-03114",
    "ORA-12571",
    "ORA-01098",
    "ORA-01089",
    "ORA-03113",
    "ORA-12535",
    "ORA-03135",
    "ORA-25408",
    "连接失败",
    "一般性网络错误",
    "不存在或拒绝访问",
    "会话已超时",
    "超时已过期",
    "LOST CONNECTION TO MYSQL SERVER DURING QUERY",
    "MYSQL SERVER HAS GONE AWAY",
    "ERRNO: 13",
    "CAN'T CONNECT TO MYSQL SERVER",
    "ORA-12710",
};

}  // namespace

bool TDBErrorType::IsConnectionLost(std::string_view message) {
    // A detail may quote the data of the statement, which proves nothing of the connection.
    const std::string upper = db::ToUpperAscii(db::WithoutDetail(message));
    for (std::string_view marker : kConnectionLostMarkers)
        if (upper.find(marker) != std::string::npos) return true;
    return false;
}
