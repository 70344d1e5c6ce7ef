// The creation of one local table by the preparation window: names checked before any
// statement, the unique index moved to the newest table of its kind, tablespaces where the
// platform database reports them, and failures with their texts.
#include <gtest/gtest.h>

#include <string>

#include "db/testing.h"
#include "prep_window/prep_fixture.h"

namespace preptest {
namespace {

using copytest::AnyHolds;

// Runs the creation of a single table by kind: 1 is the business table, 2 the interface table and
// 3 the dictionary table. The helpers fill the record for a kind, start the creation and imitate
// the view that reports tablespaces.
class LocalTableCreation : public PreparedWindowTest {
protected:
    // The record with the name in the field of the kind.
    static TDataSetType Named(int kind, const std::string& name) {
        // Only one field is filled: Busintable for 1, SendTable for 2 and Dicttable for anything
        // else.
        TDataSetType named;
        (kind == 1 ? named.Busintable : kind == 2 ? named.SendTable : named.Dicttable) = name;
        return named;
    }

    bool Create(int kind, const std::string& name) {
        TDataSetType named = Named(kind, name);
        return form->CreateLocalTable(context(), &named, kind);
    }

    // v$tablespace as a platform database with the given tablespaces reports it.
    void ReportTablespace(const std::string& name) {
        // The view may be left from an earlier round, so it is dropped before it is created with
        // the new name. The name is pasted into the statement and must not contain a quote.
        cs().Execute("drop view if exists v$tablespace");
        cs().Execute("create view v$tablespace as select cast('" + name + "' as varchar(30)) as name from dual");
    }
};

// The names are empty, contain a blank or carry a second statement. Each is refused with one
// message box whose text also goes into the log file.
TEST_P(LocalTableCreation, NamesThatAreNoPlainIdentifiersCreateNothing) {
    struct Case {
        int kind;
        const char* name;
        const char* textStart;
    } cases[] = {
        {1, "", "创建业务表失败，原因是："},
        {2, "send table", "创建接口表失败，原因是："},
        {3, "d;drop table tsms_parameter", "创建字典表失败，原因是："},
        {1, "tbusinflag(x int);--", "创建业务表失败，原因是："},
    };
    // Counted before and after: an equal number shows that no table was created, and
    // tsms_parameter is looked up as well because one of the names would drop it.
    const int64_t tables = Count("select count(*) from user_tables");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the single box found below belongs to this name.
        boxes.Clear();
        EXPECT_FALSE(Create(c.kind, c.name));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
        EXPECT_EQ(boxes.Boxes()[0].buttons, ui::Buttons::Ok);
        EXPECT_TRUE(boxes.Boxes()[0].text.starts_with(c.textStart)) << boxes.Boxes()[0].text;
        EXPECT_TRUE(AnyHolds(FileLines(), boxes.Boxes()[0].text));
    }
    EXPECT_EQ(Count("select count(*) from user_tables"), tables);
    EXPECT_TRUE(TableExists("tsms_parameter"));
    EXPECT_TRUE(ShownLines().empty());   // no reconnection was tried
}

TEST_P(LocalTableCreation, AnUnknownKindCreatesNothing) {
    const int64_t tables = Count("select count(*) from user_tables");
    for (int kind : {0, 4, -1}) {
        TDataSetType named;
        // All three fields get a name, so a refusal cannot come from an empty one. Adding 1 keeps
        // the name plain for -1 too, which gives kind_0 where kind_-1 would be no identifier.
        // Unlike a bad name, an unknown kind shows no box.
        named.SendTable = named.Busintable = named.Dicttable = "kind_" + std::to_string(kind + 1);
        EXPECT_FALSE(form->CreateLocalTable(context(), &named, kind)) << kind;
    }
    EXPECT_EQ(Count("select count(*) from user_tables"), tables);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Two tables of the same kind are created in turn. After the second one the first no longer
// enforces the key, so a maintainer must not expect older tables to stay unique.
TEST_P(LocalTableCreation, TheNewestTableOfAKindCarriesTheUniqueIndex) {
    struct Case {
        int kind;
        const char* columns;
        const char* values;
    } cases[] = {
        {1, "C_FLAG, C_REQCODE", "'1', '022'"},
        {2, "N_SERIAL, C_CONTENT, C_STATUS", "5, 'x', '0'"},
        {3, "L_KEYNO, C_KEYVALUE", "1003, '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is part of the name, so the three rounds do not collide: older1 and newer1,
        // then older2 and newer2.
        const std::string first = "older" + std::to_string(c.kind);
        const std::string second = "newer" + std::to_string(c.kind);
        ASSERT_TRUE(Create(c.kind, first));
        ASSERT_TRUE(Create(c.kind, second));
        EXPECT_FALSE(KeyIsUnique(first, c.columns, c.values));
        EXPECT_TRUE(KeyIsUnique(second, c.columns, c.values));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // Every index drop found an index this time.
    EXPECT_FALSE(AnyHolds(FileLines(), "索引失败"));
}

TEST_P(LocalTableCreation, TheInterfaceTableDefaultsItsSystemName) {
    ASSERT_TRUE(Create(2, "send_default"));
    // C_SYSNAME is left out of the insert, so the value read back is the column's default.
    cs().Execute("insert into send_default (N_SERIAL, C_CONTENT, C_STATUS) values (1, 'x', '0')");
    EXPECT_EQ(cs().Select("select C_SYSNAME from send_default").Row(0)[0].AsString(), "CENTER");
}

// Without the view both lookups fail and are logged, and the table and its index are created
// without a clause. A reported FUND_INDEX makes only the index fail: the table stays, but its key
// is not unique. A reported fund_table makes the table itself fail. The two spellings show that
// the case of the reported name does not matter.
TEST_P(LocalTableCreation, TablespacesThatTheDatabaseReportsAreAskedFor) {
    // Neither engine has these tablespaces, so a clause naming one makes its statement fail.
    struct Case {
        const char* reported;   // empty: v$tablespace cannot be read
        bool created;
        bool uniqueIndex;
        std::vector<const char*> fileLines;
    } cases[] = {
        {"", true, true, {"查看表空间fund_table时出错，原因是：", "查看表空间fund_index时出错，原因是："}},
        {"FUND_INDEX", true, false, {"创建业务表索引失败，原因是："}},
        {"fund_table", false, false, {"创建业务表失败，原因是："}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        if (*c.reported)
            ReportTablespace(c.reported);
        else
            cs().Execute("drop view if exists v$tablespace");
        boxes.Clear();
        // Tables of earlier rounds stay in the database, so each round needs its own name,
        // busin_space1 to busin_space3.
        const std::string table = "busin_space" + std::to_string(++round);
        EXPECT_EQ(Create(1, table), c.created);
        EXPECT_EQ(TableExists(table), c.created);
        // A box appears only when the table could not be created; a failed index is told in the
        // log file alone.
        EXPECT_EQ(boxes.Boxes().size(), c.created ? 0u : 1u);
        const std::vector<std::string> file = FileLines();
        for (const char* line : c.fileLines) EXPECT_TRUE(AnyHolds(file, line)) << line;
        // The key can be tried only on a table that exists.
        if (c.created) {
            EXPECT_EQ(KeyIsUnique(table, "C_FLAG, C_REQCODE", "'1', '777'"), c.uniqueIndex);
        }
        if (c.created && !*c.reported) {
            EXPECT_EQ(file.size(), 2u);   // only the two questions
        }
    }
}

// The order is: the creation fails, the connection is tested and reopened, then the half-made
// table is dropped. The creation is not repeated, so the call returns false although the
// reconnection worked, and the caller has to ask again.
TEST_P(LocalTableCreation, ACreationThatLosesTheConnectionReconnectsAndDropsTheTable) {
    // There must be an open session before it can be marked as broken.
    cs().Open();
    db::testing::MarkConnectionBroken(cs());
    EXPECT_FALSE(Create(3, "dict_lost"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The last digit is left open, so both ORA-03113 and ORA-03114 fit.
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with("创建字典表失败，原因是：ORA-0311")) << boxes.Boxes()[0].text;

    const std::vector<std::string> shown = ShownLines();
    // Exactly three lines in this order: the failed test, the announcement and the success. A
    // second attempt to reconnect would add more.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].starts_with("测试客服数据库连接出错: ORA-0311")) << shown[0];
    EXPECT_EQ(shown[1], "客服数据库连接断开，准备重新连接...");
    EXPECT_EQ(shown[2], "重连客服数据库成功.");
    // The creation never reached the database, so the drop finds nothing.
    const std::vector<std::string> file = FileLines();
    // The failed drop is reported too, and its line, which ends with the table's name, is the last
    // one in the file.
    EXPECT_TRUE(AnyHolds(file, "创建字典表失败,删除时出错。原因是：")) << file.back();
    EXPECT_TRUE(file.back().ends_with("; 表名是：dict_lost")) << file.back();
    EXPECT_FALSE(TableExists("dict_lost"));
    EXPECT_TRUE(Create(3, "dict_lost"));   // the connection works again
}

INSTANTIATE_ON_ENGINES(LocalTableCreation);

}  // namespace
}  // namespace preptest
