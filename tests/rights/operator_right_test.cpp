// The operator right check on every engine: grants held personally or through a group,
// refusals shown or not, lost connections brought back first, and failing queries.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/engines.h"
#include "db/testing.h"
#include "rights/rights_fixture.h"
#include "schema/platform_schema.h"
#include "shared/rights/operator_right.h"
#include "support/message_recorder.h"
#include "support/sqlite_file.h"
#include "support/temp_dir.h"
#include "support/test_host.h"

namespace {

using righttest::RightsWorld;
using Lines = std::vector<std::string>;

// Gives each test a fresh RightsWorld, so dropped tables and added operators in one test do not
// reach the next. The pointer stays null on a skipped engine, where the test body does not run.
class OperatorRight : public dbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        world = std::make_unique<RightsWorld>(ConnectionString());
    }

    std::unique_ptr<RightsWorld> world;
};

// The name query's statement as the log file records it.
std::string NameStatement(const std::string& rightCode) {
    // The statement is followed by its bound values in brackets. The whole line is compared, so
    // any change to the query text or to the order of its parameters has to be made here too.
    return "select c_rightname from cvi_right where c_rightcode = :rightcode and c_sysname = :sysname and "
           "c_class = :class [:rightcode=" + rightCode + ", :sysname=OPALDESK, :class=SMS]";
}

}  // namespace

TEST_P(OperatorRight, GrantsReachTheOperatorPersonallyOrThroughAGroupOnly) {
    // A refusal names the right by its caption when the right exists for this system and class,
    // and otherwise repeats the code as it was asked.
    struct Case {
        const char* operatorCode;
        const char* rightCode;
        bool granted;
        const char* refusal;   // the box when asked for
        bool statementLogged;  // the right does not exist
    } cases[] = {
        {"admin", "TaskEdit", true, "", false},   // group 10
        {"zhang", "TaskEdit", true, "", false},   // group 10, with a second group
        {"zhang", "SmsQuery", true, "", false},   // both personally and through group 20
        {"li", "SmsQuery", true, "", false},      // personally, in no group
        {"li", "TaskEdit", false, "您没有[直销短信任务维护]的权限，请与管理员联系！", false},
        // A flag that is neither "1" nor "0", a personal grant to a number that is only a
        // group, a group grant to a number that is only a user: none of them grants.
        {"admin", "ParamSet", false, "您没有[参数设置]的权限，请与管理员联系！", false},
        {"zhang", "ParamSet", false, "您没有[参数设置]的权限，请与管理员联系！", false},
        {"li", "ParamSet", false, "您没有[参数设置]的权限，请与管理员联系！", false},
        {"nobody", "TaskEdit", false, "您没有[直销短信任务维护]的权限，请与管理员联系！", false},
        {"", "TaskEdit", false, "您没有[直销短信任务维护]的权限，请与管理员联系！", false},
        {"ADMIN", "TaskEdit", false, "您没有[直销短信任务维护]的权限，请与管理员联系！", false},
        // Held, but only for another system or class; codes match exactly.
        {"admin", "TaskAudit", false, "权限[TaskAudit]在系统中不存在！", true},
        {"admin", "taskedit", false, "权限[taskedit]在系统中不存在！", true},
        {"admin", "TaskEdit' or '1'='1", false, "权限[TaskEdit' or '1'='1]在系统中不存在！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operatorCode) + " " + c.rightCode);
        // Asked without showing refusals first: whatever the answer, nothing may be shown or
        // logged, not even for a right that does not exist.
        EXPECT_EQ(world->Check(c.operatorCode, c.rightCode, false), c.granted);
        EXPECT_EQ(world->TakeBoxes(), Lines{});
        EXPECT_EQ(world->logFile.TakeLines(), Lines{});

        EXPECT_EQ(world->Check(c.operatorCode, c.rightCode, true), c.granted);
        // Tests the first character, so an empty text stands for no box at all.
        EXPECT_EQ(world->TakeBoxes(), *c.refusal ? Lines{c.refusal} : Lines{});
        // An ordinary refusal leaves no trace in the log; only a name query that finds no right
        // records its statement. In the last case the quotes appear unchanged among the logged
        // values, as the code is bound and not written into the SQL.
        EXPECT_EQ(world->logFile.TakeLines(), c.statementLogged ? Lines{NameStatement(c.rightCode)} : Lines{});
    }
}

TEST_P(OperatorRight, ALostConnectionIsReopenedBeforeTheRightIsAsked) {
    db::Connection& conn = world->host->Connection();
    struct Case {
        const char* operatorCode;
        bool granted;
        Lines boxes;
    } cases[] = {{"admin", true, {}}, {"li", false, {"您没有[直销短信任务维护]的权限，请与管理员联系！"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operatorCode);
        // Each round needs an open connection to mark as broken, whatever state the previous one
        // left behind.
        conn.Open();
        db::testing::MarkConnectionBroken(conn);
        EXPECT_EQ(world->Check(c.operatorCode, "TaskEdit", true), c.granted);
        EXPECT_EQ(world->TakeBoxes(), c.boxes);
        // Bringing the connection back is silent: the only box is the ordinary refusal for li, and
        // the log stays empty.
        EXPECT_EQ(world->logFile.TakeLines(), Lines{});
        EXPECT_TRUE(conn.Connected());
        // The same connection object has been reopened, still on the database it had before.
        EXPECT_EQ(conn.ConnectionString(), ConnectionString());
    }
}

TEST_P(OperatorRight, AFailingGrantQueryIsShownAndLoggedWithItsStatementWhetherRefusalsAreAskedOrNot) {
    // The grant query needs this table to resolve groups, so it fails even though admin's grant
    // itself is still stored.
    world->host->Connection().Execute("drop table cvi_usergroup");
    for (bool showRefusal : {false, true}) {
        SCOPED_TRACE(showRefusal);
        // A query that fails counts as no right. The box appears for both values of showRefusal,
        // because this is an error and not a refusal.
        EXPECT_FALSE(world->Check("admin", "TaskEdit", showRefusal));
        const Lines boxes = world->TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with("检查操作员权限出错：ORA-00942")) << boxes[0];
        const Lines lines = world->logFile.TakeLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("select r.c_rightname from cvi_right r, cvi_groupright g")) << lines[0];
        // Code, system, class and operator are bound twice: suffix 1 goes with :personal=1 and
        // suffix 2 with :group=0, the flag values that tell a personal grant from a group grant.
        EXPECT_TRUE(lines[0].ends_with("[:rightcode1=TaskEdit, :sysname1=OPALDESK, :class1=SMS, :personal=1, "
                                       ":usercode1=admin, :rightcode2=TaskEdit, :sysname2=OPALDESK, :class2=SMS, "
                                       ":group=0, :usercode2=admin]"))
            << lines[0];
        // The log holds the statement first and then the same text the box showed.
        EXPECT_EQ(lines[1], boxes[0]);
    }
}

TEST_P(OperatorRight, AFailingNameQueryIsShownOnlyWhenTheRefusalIsAsked) {
    // The right's name cannot be read, which only the name query does: the grant query
    // finds no grant and never reads it.
    db::Connection& conn = world->host->Connection();
    conn.Execute("create table cvi_right_rows as select * from cvi_right");
    conn.Execute("drop table cvi_right");
    // The view keeps the table's name and columns, but json() raises an error on a caption such as
    // "直销短信任务维护", which is not valid JSON. Queries that do not evaluate c_rightname for a row
    // still work.
    conn.Execute(
        "create view cvi_right as select c_rightcode, json(c_rightname) as c_rightname, c_sysname, c_class "
        "from cvi_right_rows");

    // li has no grant for TaskEdit, so the grant query returns no row and the unreadable caption
    // is not touched. With refusals off, the name is not asked for either.
    EXPECT_FALSE(world->Check("li", "TaskEdit", false));
    EXPECT_EQ(world->TakeBoxes(), Lines{});
    EXPECT_EQ(world->logFile.TakeLines(), Lines{});

    EXPECT_FALSE(world->Check("li", "TaskEdit", true));
    const Lines boxes = world->TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("获取权限名称出错：")) << boxes[0];
    // Something must follow the fixed prefix. The wording is the engine's own and differs between
    // engines, so only the length is checked.
    EXPECT_GT(boxes[0].size(), std::string("获取权限名称出错：").size());
    EXPECT_EQ(world->logFile.TakeLines(), (Lines{NameStatement("TaskEdit"), boxes[0]}));
}

// Whose grants are asked is not clear: the query fails rather than grant from either row.
TEST_P(OperatorRight, TwoOperatorsWithOneCodeMakeTheGrantQueryFail) {
    // The added users 4 and 5 have no groups and no grants, so only the repeated codes can change
    // the answers below.
    world->host->Connection().Execute("insert into cvi_user (l_userid, c_usercode) values (4, 'zhang')");
    world->host->Connection().Execute("insert into cvi_user (l_userid, c_usercode) values (5, 'admin')");
    struct Case {
        const char* operatorCode;
        const char* rightCode;   // held personally and through a group, or through a group only
    } cases[] = {{"zhang", "SmsQuery"}, {"zhang", "TaskEdit"}, {"admin", "TaskEdit"}};
    for (const Case& c : cases)
        for (bool showRefusal : {false, true}) {
            SCOPED_TRACE(std::string(c.operatorCode) + " " + c.rightCode + (showRefusal ? " shown" : ""));
            EXPECT_FALSE(world->Check(c.operatorCode, c.rightCode, showRefusal));
            const Lines boxes = world->TakeBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].starts_with("检查操作员权限出错：")) << boxes[0];
            // The box has to name the cause, which sets this failure apart from a missing table or
            // a lost connection.
            EXPECT_NE(boxes[0].find("more than one row"), std::string::npos) << boxes[0];
            const Lines lines = world->logFile.TakeLines();
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_TRUE(lines[0].starts_with("select r.c_rightname from cvi_right r")) << lines[0];
            EXPECT_EQ(lines[1], boxes[0]);
        }
    // One row again: the grants are as before.
    world->host->Connection().Execute("delete from cvi_user where l_userid in (4, 5)");
    // Nothing but the duplicate codes stood in the way: with the two rows gone, the same questions
    // are granted without a box.
    EXPECT_TRUE(world->Check("zhang", "SmsQuery", true));
    EXPECT_TRUE(world->Check("admin", "TaskEdit", true));
    EXPECT_EQ(world->TakeBoxes(), Lines{});
}

INSTANTIATE_ON_ENGINES(OperatorRight);

// Adds nothing to the base, but a parameterised suite needs a class name of its own to be
// instantiated under.
class DemoRights : public dbtest::EngineTest {};

TEST_P(DemoRights, DemoOperatorHoldsTaskEditThroughAGroupAndAnotherRightPersonally) {
    schema::RegisterPackages();
    testsupport::TestHost host(ConnectionString());
    // The true asks for the demo rows that are checked below; RightsWorld passes false and inserts
    // its own.
    schema::CreatePlatformDatabase(host.Connection(), true);
    testsupport::MessageRecorder recorder;
    const std::string code = host.Context()->OperatorInfo->UserCode;
    EXPECT_TRUE(velto::CheckOperatorRight(host.Context()->RightContext, code, "TaskEdit", true));
    EXPECT_TRUE(velto::CheckOperatorRight(host.Context()->RightContext, code, "SmsQuery", true));
    EXPECT_EQ(recorder.Boxes().size(), 0u);
    // Ordered by code, so SmsQuery comes first. Its flag "1" marks the personal grant, and the "0"
    // of TaskEdit the grant through a group.
    const db::Rows grants = host.Connection().Select(
        "select g.c_rightcode, g.C_FLAG from cvi_groupright g order by g.c_rightcode");
    ASSERT_EQ(grants.Count(), 2u);
    EXPECT_EQ(grants.Row(0), (std::vector<db::Value>{"SmsQuery", "1"}));
    EXPECT_EQ(grants.Row(1), (std::vector<db::Value>{"TaskEdit", "0"}));
}

INSTANTIATE_ON_ENGINES(DemoRights);

TEST(OperatorRightWithoutConnection, IsRefusedWithTheFailureShown) {
    testsupport::MessageRecorder recorder;
    // No context at all and a context without a connection have to end the same way: no right, and
    // a box.
    EXPECT_FALSE(velto::CheckOperatorRight(nullptr, "admin", "TaskEdit", true));
    TRightContext noConnection;
    // Refusals are off here, yet this call still adds the second of the two boxes counted below,
    // since a failure is shown regardless.
    EXPECT_FALSE(velto::CheckOperatorRight(&noConnection, "admin", "TaskEdit", false));
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    for (const ui::MessageRequest& box : recorder.Boxes())
        EXPECT_TRUE(box.text.starts_with("检查操作员权限出错：")) << box.text;
}

TEST(OperatorRightOnSqlite, AReconnectionThatFailsEndsInTheGrantQuerysFailure) {
    testsupport::TempDir dir;
    // The database gets a folder of its own that can be removed. The log file lives in the
    // temporary folder of RightsWorld and stays writable.
    std::filesystem::create_directories(dir / "db");
    RightsWorld world(testsupport::NewSqliteDatabase(dir / "db" / "platform.db"));
    db::Connection& conn = world.host->Connection();
    conn.Open();
    db::testing::MarkConnectionBroken(conn);
    // The whole folder goes, not just the file: SQLite can create a missing database file again,
    // but not inside a folder that does not exist.
    std::filesystem::remove_all(dir / "db");

    EXPECT_FALSE(world.Check("admin", "TaskEdit", true));
    const Lines boxes = world.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("检查操作员权限出错：")) << boxes[0];
    const Lines lines = world.logFile.TakeLines();
    // Only the grant query's statement and its message are logged; the failed reconnection adds no
    // line of its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], boxes[0]);
}

// Separate from OperatorRight because it ends a real server process, for which SQLite has no
// counterpart.
class OperatorRightOnPostgres : public dbtest::PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        if (IsSkipped()) return;
        world = std::make_unique<RightsWorld>(ConnectionString());
    }

    std::unique_ptr<RightsWorld> world;
};

TEST_F(OperatorRightOnPostgres, ABackendTheServerEndedIsReopenedBeforeTheRightIsAsked) {
    db::Connection& conn = world->host->Connection();
    // Identifies the server process behind this connection, both to end it and to compare with
    // afterwards.
    const db::Value pid = conn.Select("select pg_backend_pid()").Row(0)[0];
    // The process is ended from a second connection, so that conn is not told and finds out only
    // when it is next used.
    db::Connection admin(ConnectionString());
    ASSERT_EQ(admin.Select("select pg_terminate_backend(:pid)", {{"pid", pid}}).Row(0)[0].AsInteger(), 1);

    EXPECT_TRUE(world->Check("admin", "TaskEdit", true));
    EXPECT_EQ(world->TakeBoxes(), Lines{});
    EXPECT_EQ(world->logFile.TakeLines(), Lines{});
    // A different process number proves that the check ran on a new server connection.
    EXPECT_NE(conn.Select("select pg_backend_pid()").Row(0)[0], pid);
}

