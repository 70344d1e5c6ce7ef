/*
 * Checks which database messages count as a lost connection. A table pairs messages with the
 * expected answer, and a second test pins down how letter case is treated. Together they show that
 * a marker may stand anywhere in the message and in any ASCII case, but not in the detail that
 * follows it.
 */
#include <gtest/gtest.h>

#include "shared/connection/db_error_type.h"

TEST(ConnectionLost, MessagesOfLostSessionsAndOthers) {
    // The rows with false guard against matching too much: a blank inside 连 接失败 is enough to miss,
    // and an empty message never matches. The rows with DETAIL go both ways: ORA-03114 after that
    // word does not count, while ORA-03113 before it does, whatever the detail says.
    struct Case {
        const char* message;
        bool lost;
    } cases[] = {
        {"ORA-03114: not connected to ORACLE", true},
        {"ora-03113: end-of-file on communication channel", true},  // upper-cased first
        {"ORA-12571: TNS:packet writer failure", true},
        {"ORA-01089: immediate shutdown in progress - no operations are permitted", true},
        {"ORA-12535: TNS:operation timed out", true},
        {"ORA-12710: CREATE CONTROLFILE character set is not known", true},
        {"[Microsoft][ODBC 驱动程序管理器] 连接失败 (08001)", true},
        {"[DBNETLIB][ConnectionWrite (send()).]一般性网络错误。请检查网络文档。", true},
        {"[DBNETLIB][ConnectionOpen (Connect()).]SQL Server 不存在或拒绝访问。", true},
        {"查询超时已过期", true},
        {"Lost connection to MySQL server during query", true},
        {"MySQL server has gone away", true},
        {"Can't connect to MySQL server on 'db' (10061)", true},
        {"Errno: 1305 in the client", true},  // the marker is a substring test
        {"ORA-00942: table or view does not exist", false},
        {"ORA-00001: unique constraint violated", false},
        {"连 接失败", false},
        {"", false},
        // The database's detail quotes the statement's data; only the message before it counts.
        {"ORA-00001: unique constraint violated: duplicate key value violates unique constraint \"ux\" "
         "DETAIL: Key (c_content)=(连接失败，请稍后再试) already exists.",
         false},
        {"new row for relation \"t\" violates check constraint \"c\" DETAIL: Failing row contains (1, ORA-03114).",
         false},
        {"ORA-03113: end-of-file on communication channel: terminating connection DETAIL: ORA-00942", true},
        {"[Microsoft][ODBC] 连接失败 DETAIL: none", true},
    };
    for (const auto& c : cases) EXPECT_EQ(TDBErrorType::IsConnectionLost(c.message), c.lost) << c.message;
}

TEST(ConnectionLost, OnlyAsciiLettersChangeCase) {
    // A full Unicode upper case would turn the long s into S and find marker 15.
    EXPECT_FALSE(TDBErrorType::IsConnectionLost("My\xc5\xbfql server has gone away"));
}
