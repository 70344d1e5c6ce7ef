/*
 * Reads system and SMS parameters from a platform database on the engines under test. The setup
 * creates the schema, empties both parameter tables and inserts a few rows with awkward values,
 * which the tests then read back. Two tests drop a table to force a statement error and check that
 * it reaches the caller.
 */
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/engines.h"
#include "schema/platform_schema.h"
#include "shared/parameters/db_mgr.h"
#include "shared/parameters/sys_parameter.h"

namespace {

class Parameters : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip in the base class only leaves the base method, so without this check the setup
        // would go on without a database.
        if (IsSkipped()) return;
        cs = ConnectionString();
        connection = std::make_unique<db::Connection>(cs);
        schema::CreatePlatformDatabase(conn(), false);
        // Both tables are emptied so that only the rows inserted below can be found.
        conn().Execute("delete from tsysparameter");
        conn().Execute("delete from tsms_parameter");
        // The value has blanks in front and a blank and a tab behind, to show what trimming
        // removes.
        conn().Execute("insert into tsysparameter (c_sysname, c_class, c_item, c_value) "
                     "values ('MERIDAX', 'System', 'DirectSaleNo', '  直销01 \t')");
        conn().Execute("insert into tsms_parameter (c_item, c_value) values ('SegmentDBPwd', null)");
        conn().Execute("insert into tsms_parameter (c_item, c_value) values ('DsDataMaxSerialNo', '42 ')");
    }

    db::Connection& conn() { return *connection; }

    std::string cs;
    std::unique_ptr<db::Connection> connection;
};

}  // namespace

TEST_P(Parameters, SysParameterIgnoresCaseAndTrims) {
    // Starting from a stale text shows that the function overwrites its output. The second call
    // does the same with the first result: a missing row gives the empty text.
    std::string value = "stale";
    velto::GetSysParameter(cs, "meridax", "SYSTEM", "directsaleno", value);
    EXPECT_EQ(value, "直销01");
    velto::GetSysParameter(cs, "MERIDAX", "System", "Nothing", value);
    EXPECT_EQ(value, "");
}

TEST_P(Parameters, SysParameterErrorsReachTheCallerWithAnEmptyValue) {
    std::string value = "stale";
    // The text "1" is no usable connection string, so this fails before any statement runs. The
    // output is cleared even though the call throws.
    EXPECT_THROW(velto::GetSysParameter("1", "MERIDAX", "System", "DirectSaleNo", value), db::DbError);
    EXPECT_EQ(value, "");
    conn().Execute("drop table tsysparameter");
    value = "stale";
    try {
        velto::GetSysParameter(cs, "MERIDAX", "System", "DirectSaleNo", value);
        FAIL() << "a missing table is an error";
    } catch (const db::DbError& e) {
        // rfind with position 0 tests only the start of the message.
        EXPECT_EQ(std::string(e.what()).rfind("ORA-00942", 0), 0u) << e.what();
    }
    EXPECT_EQ(value, "");
}

// This lookup works on an open connection and returns the text untouched, unlike the system
// parameter, which ignores case and trims.
TEST_P(Parameters, SmsParameterAsStoredOrTheDefault) {
    struct Case {
        const char* item;
        const char* expected;
    } cases[] = {
        {"SegmentDBPwd", ""},           // a null value is the empty text, not the default
        {"DsDataMaxSerialNo", "42 "},   // not trimmed
        {"segmentdbpwd", "default"},    // exact match only
        {"Missing", "default"},
    };
    for (const auto& c : cases) {
        // A new variable per case keeps one result from passing as the next.
        std::string value;
        TDBMgr::GetSmsParameter(conn(), c.item, "default", value);
        EXPECT_EQ(value, c.expected) << c.item;
    }
}

TEST_P(Parameters, SmsParameterStatementErrorsReachTheCaller) {
    conn().Execute("drop table tsms_parameter");
    std::string value;
    // The default answers a missing row only; a failing statement throws instead of returning "0".
    EXPECT_THROW(TDBMgr::GetSmsParameter(conn(), "SegmentDBPwd", "0", value), db::DbError);
}

INSTANTIATE_ON_ENGINES(Parameters);
