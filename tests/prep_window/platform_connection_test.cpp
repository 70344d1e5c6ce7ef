// The preparation window's test of the platform connection, with its reconnection when the
// connection was lost, and a check that goes on after a lost connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "db/testing.h"
#include "prep_window/prep_fixture.h"
#include "schema/platform_schema.h"

namespace preptest {
namespace {

class PlatformConnection : public PrepWindowTest {};

TEST_P(PlatformConnection, AWorkingOrMerelyFailingConnectionIsNotReconnected) {
    const auto form = Construct();
    FileLines();
    ShownLines();
    EXPECT_TRUE(form->TestKfConnection());
    EXPECT_TRUE(ShownLines().empty());

    cs().Execute("drop table dual");
    EXPECT_FALSE(form->TestKfConnection());
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("测试客服数据库连接出错: ORA-00942")) << shown[0];
}

TEST_P(PlatformConnection, ALostConnectionIsBroughtBack) {
    const auto form = Construct();
    ShownLines();
    cs().Open();
    db::testing::MarkConnectionBroken(cs());
    EXPECT_TRUE(form->TestKfConnection());
    const std::vector<std::string> shown = ShownLines();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].starts_with("测试客服数据库连接出错: ORA-0311")) << shown[0];
    EXPECT_EQ(shown[1], "客服数据库连接断开，准备重新连接...");
    EXPECT_EQ(shown[2], "重连客服数据库成功.");
    EXPECT_EQ(cs().ConnectionString(), host->Connection().ConnectionString());
    EXPECT_EQ(Count("select count(*) from dual"), 1);
}

TEST_P(PlatformConnection, AConnectionThatStaysDownIsTriedFiveTimesAndTheCheckGoesOn) {
    // A platform database of its own that goes away under the open connection.
    std::unique_ptr<dbtest::TestDatabase> platform = GetParam().createDatabase();
    UseHost(platform->ConnectionString());
    schema::CreatePlatformDatabase(cs(), false);
    const auto form = Construct();
    ASSERT_TRUE(form->Ok);
    FileLines();
    ShownLines();
    db::testing::MarkConnectionBroken(cs());
    platform.reset();

    EXPECT_EQ(form->ProbeBusinTable("tbusinflag_gone"), windows::TableMissing);
    const std::vector<std::string> file = FileLines();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), "获取表名c_synonym_name时，连接客服数据库失败！");
    std::vector<std::string> failures;
    for (const std::string& line : file)
        if (line.starts_with("重连客服数据库失败: ")) failures.push_back(line);
    ASSERT_EQ(failures.size(), 5u);
    for (int left = 4; left >= 0; --left)
        EXPECT_TRUE(failures[size_t(4 - left)].ends_with(",还可重连 " + std::to_string(left) + " 次"))
            << failures[size_t(4 - left)];
    // Then the check goes on with the caller's name.
    EXPECT_TRUE(file.back().starts_with("检查tbusinflag的表结构时出现异常，该表可能没有。执行sql为select C_FLAG"))
        << file.back();
    EXPECT_TRUE(file.back().find("from tbusinflag_gone") != std::string::npos) << file.back();
    const std::vector<std::string> shown = ShownLines();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "客服数据库连接断开，准备重新连接..."), 5);
}

INSTANTIATE_ON_ENGINES(PlatformConnection);

}  // namespace
}  // namespace preptest
