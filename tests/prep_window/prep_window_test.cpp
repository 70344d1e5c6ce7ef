// The construction of the preparation window: each local table is found, checked, created
// under a free name when missing, and the business and dictionary copies are filled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "prep_window/prep_fixture.h"
#include "schema/synonym_table.h"
#include "shared/config/encrypt.h"
#include "support/unreachable_database.h"
#include "ui/edit_controls.h"

namespace preptest {
namespace {

using copytest::AnyHolds;
using schema::LocalTableKind;

class PrepWindow : public PrepWindowTest {};

TEST_P(PrepWindow, EmptyNamesGetThreeGeneratedTablesWithTheirIndexesAndFills) {
    const auto form = Construct();
    EXPECT_TRUE(form->Ok);
    EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front();
    const TDataSetType& names = *form->DataSet;
    EXPECT_TRUE(IsGeneratedName(names.SendTable, "tsmssend")) << names.SendTable;
    EXPECT_TRUE(IsGeneratedName(names.Busintable, "tbusinflag")) << names.Busintable;
    EXPECT_TRUE(IsGeneratedName(names.Dicttable, "tdictionary")) << names.Dicttable;
    for (const std::string& table : {names.SendTable, names.Busintable, names.Dicttable})
        EXPECT_TRUE(TableExists(table)) << table;

    EXPECT_EQ(Rows(names.SendTable), 0);   // the generation thread copies its rows
    EXPECT_EQ(Rows(names.Busintable), SourceRows("select count(*) from TBUSINFLAG"));
    EXPECT_GT(Rows(names.Busintable), 0);
    EXPECT_EQ(Rows(names.Dicttable), MinimumDictionaryRows());
    EXPECT_EQ(Count("select count(*) from " + names.Dicttable + " where L_KEYNO not in (1003, 1013)"), 0);

    // The first table of each kind finds no index to drop, then gets it.
    const std::vector<std::string> file = FileLines();
    for (const char* line : {"创建接口表索引失败，原因是：", "创建业务表索引失败，原因是：", "创建字典表的索引失败，原因是："})
        EXPECT_TRUE(AnyHolds(file, line)) << line;
    EXPECT_TRUE(KeyIsUnique(names.SendTable, "N_SERIAL, C_CONTENT, C_STATUS, C_SYSNAME", "900, 'x', '0', 'CENTER'"));
    EXPECT_TRUE(KeyIsUnique(names.Dicttable, "L_KEYNO, C_KEYVALUE", "9999, 'z'"));

    EXPECT_EQ(Text(form->edtSendTab->text()), "TSMSSEND");
    EXPECT_EQ(Text(form->edtBusinTab->text()), "TBUSINFLAG");
    EXPECT_EQ(Text(form->edtDictTab->text()), "TDICTIONARY");
    EXPECT_EQ(Text(form->edtSmsSendTab->text()), names.SendTable);
    EXPECT_EQ(Text(form->edtSmsBusinTab->text()), names.Busintable);
    EXPECT_EQ(Text(form->edtSmsDictTab->text()), names.Dicttable);
}

TEST_P(PrepWindow, ExistingTablesAreKeptAndOnlyEmptyCopiesFilled) {
    struct Case {
        const char* name;
        bool filled;   // the local tables already hold rows
    } cases[] = {{"filled", true}, {"empty", false}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string suffix = std::to_string(++round) + "_own";
        record.SendTable = " send" + suffix + " ";   // trimmed before it is used
        record.Busintable = "busin" + suffix;
        record.Dicttable = "dict" + suffix;
        CreateTableOfKind(LocalTableKind::SmsSend, "send" + suffix);
        CreateTableOfKind(LocalTableKind::BusinFlag, record.Busintable);
        CreateTableOfKind(LocalTableKind::Dictionary, record.Dicttable);
        if (c.filled) {
            cs().Execute("insert into send" + suffix + " (N_SERIAL, C_CONTENT, C_STATUS) values (1, 'x', '0')");
            cs().Execute("insert into " + record.Busintable + " (C_FLAG, C_REQCODE) values ('1', 'zzz')");
            cs().Execute("insert into " + record.Dicttable + " (L_KEYNO, C_KEYVALUE) values (7, 'k')");
        }
        const int64_t tables = Count("select count(*) from user_tables");
        FileLines();

        const auto form = Construct();
        EXPECT_TRUE(form->Ok);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Count("select count(*) from user_tables"), tables);
        EXPECT_EQ(form->DataSet->Busintable, record.Busintable);
        EXPECT_EQ(form->DataSet->Dicttable, record.Dicttable);
        EXPECT_EQ(Text(form->edtSmsSendTab->text()), "send" + suffix);

        const std::vector<std::string> file = FileLines();
        if (c.filled) {
            EXPECT_EQ(Rows(record.Busintable), 1);   // not imported again
            EXPECT_EQ(Rows(record.Dicttable), 1);
            EXPECT_TRUE(AnyHolds(file, "检查tbusinflag通过"));
            EXPECT_TRUE(AnyHolds(file, "检查tdictionary通过"));
        } else {
            EXPECT_EQ(Rows("send" + suffix), 0);
            EXPECT_EQ(Rows(record.Busintable), SourceRows("select count(*) from TBUSINFLAG"));
            EXPECT_EQ(Rows(record.Dicttable), MinimumDictionaryRows());
            EXPECT_TRUE(AnyHolds(file, "该表没有数据，ssql为select N_SERIAL, C_MOBILE, C_CONTENT"));
            EXPECT_FALSE(AnyHolds(file, "VC_DICBANKNAME"));
        }
    }
}

TEST_P(PrepWindow, AConfiguredBusinessNameIsUsedWhenFreeAndReplacedWhenUnusable) {
    // A table lacking one of the seven columns, and a name that must not reach a statement.
    cs().Execute("create table busin_old (C_FLAG char(1), C_REQCODE char(3), C_CFMCODE char(3), "
                 "C_INTERFACEREQCODE char(3), C_INTERFACECFMCODE char(3), VC_REQNAME varchar(20))");
    cs().Execute("insert into busin_old (C_FLAG, C_REQCODE) values ('1', 'old')");
    struct Case {
        const char* configured;
        bool keepsName;
    } cases[] = {
        {"busin_new", true},
        {"busin_old", false},
        {"busin_x; drop table tsms_parameter", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        record.Busintable = c.configured;
        const auto form = Construct();
        EXPECT_TRUE(form->Ok);
        const std::string used = form->DataSet->Busintable;
        if (c.keepsName)
            EXPECT_EQ(used, c.configured);
        else
            EXPECT_TRUE(IsGeneratedName(used, "tbusinflag")) << used;
        EXPECT_EQ(Rows(used), SourceRows("select count(*) from TBUSINFLAG"));
    }
    EXPECT_EQ(Rows("busin_old"), 1);   // left untouched
    EXPECT_EQ(Count("select count(*) from tsms_parameter"), 0);
    EXPECT_TRUE(AnyHolds(FileLines(), "检查tbusinflag的表结构时出现异常，该表可能没有。执行sql为select C_FLAG"));
}

TEST_P(PrepWindow, AMissingInterfaceTableGetsAGeneratedNameEvenWhenItsOwnIsFree) {
    record.SendTable = "send_free";
    const auto form = Construct();
    EXPECT_TRUE(form->Ok);
    EXPECT_TRUE(IsGeneratedName(form->DataSet->SendTable, "tsmssend")) << form->DataSet->SendTable;
    EXPECT_FALSE(TableExists("send_free"));
}

TEST_P(PrepWindow, TheSearchForAFreeNameEndsWhenEveryGeneratedNameIsTaken) {
    for (int number = 1; number <= 100; ++number)
        cs().Execute("create table tsmssend" + std::to_string(number) + "_DBSet (x integer)");
    const auto form = Construct();
    EXPECT_FALSE(form->Ok);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with("初始化tsmssend表出错！原因是：")) << boxes.Boxes()[0].text;
    EXPECT_EQ(form->DataSet->SendTable, "");
}

TEST_P(PrepWindow, ATableNamedInTheDatabaseModeRowIsCheckedRecordedAndFilled) {
    record.Busintable = "busin_configured";
    CreateTableOfKind(LocalTableKind::BusinFlag, record.Busintable);
    CreateTableOfKind(LocalTableKind::BusinFlag, "busin_mapped");
    schema::SetSynonym(cs(), 1, "busin_mapped", "3");

    const auto form = Construct();
    EXPECT_TRUE(form->Ok);
    EXPECT_EQ(form->DataSet->Busintable, "busin_mapped");
    EXPECT_EQ(Text(form->edtSmsBusinTab->text()), "busin_mapped");
    EXPECT_EQ(Rows("busin_mapped"), SourceRows("select count(*) from TBUSINFLAG"));
    EXPECT_EQ(Rows(record.Busintable), 0);
}

TEST_P(PrepWindow, AFailedInterfacePreparationEndsTheConstruction) {
    // Without user_tables no free name can be chosen.
    cs().Execute("drop view user_tables");
    const auto form = Construct();
    EXPECT_FALSE(form->Ok);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with("初始化tsmssend表出错！原因是：")) << boxes.Boxes()[0].text;
    EXPECT_TRUE(AnyHolds(FileLines(), boxes.Boxes()[0].text));
    EXPECT_EQ(Text(form->edtSendTab->text()), "TSMSSEND");
    EXPECT_EQ(Text(form->edtSmsSendTab->text()), "");
    for (ui::TSeSkinEdit* edit : {form->edtBusinTab, form->edtDictTab}) EXPECT_EQ(Text(edit->text()), kDirectSalesStart);
    for (ui::TSeSkinEdit* edit : {form->edtSmsBusinTab, form->edtSmsDictTab}) EXPECT_EQ(Text(edit->text()), kLocalStart);
}

TEST_P(PrepWindow, ACreationTheDatabaseRefusesFailsThePreparation) {
    // The name is free among the tables but taken by a view.
    record.Busintable = "busin_view";
    cs().Execute("create view busin_view as select 1 as x from dual");
    const auto form = Construct();
    EXPECT_FALSE(form->Ok);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string& text = boxes.Boxes()[0].text;
    EXPECT_TRUE(text.starts_with("创建业务表失败，原因是：")) << text;
    EXPECT_TRUE(text.ends_with("; 表名是：busin_view")) << text;
    EXPECT_EQ(Count("select count(*) from busin_view"), 1);   // no drop without a lost connection
    EXPECT_EQ(Text(form->edtDictTab->text()), kDirectSalesStart);
}

TEST_P(PrepWindow, TheDirectSalesConnectionStringIsUnscrambledInTheSegmentedMode) {
    struct Case {
        const char* segment;
        bool scrambled;
        bool connects;
    } cases[] = {{"1", true, true}, {"0", false, true}, {"1", false, false}};
    const std::string plain = record.Connstr;
    cs().Execute("insert into tsms_parameter (c_item, c_value) values ('SegmentDBPwd', '0')");
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.segment) + (c.scrambled ? " scrambled" : " plain"));
        cs().Execute("update tsms_parameter set c_value = :value where c_item = 'SegmentDBPwd'", {{"value", c.segment}});
        record.Connstr = c.scrambled ? TEncrypt::Crypt(plain) : "  " + plain + " ";
        record.Busintable = "busin_mode" + std::to_string(++round);
        const auto form = Construct();
        EXPECT_EQ(form->Ok, c.connects);   // a copy that cannot be filled fails the preparation
        if (c.connects) {
            EXPECT_GT(Rows(record.Busintable), 0);
        } else {
            EXPECT_FALSE(TableExists(record.Busintable));
        }
    }
}

// Without the direct-sales database no copy can be filled: the preparation fails with the
// reason, shows nothing itself, and drops the tables it created, but never a table that
// was there before it.
TEST_P(PrepWindow, AnUnreachableDirectSalesDatabaseFailsThePreparationAndLeavesNoNewTable) {
    record.Connstr = testsupport::UnreachableDatabase(EngineName(), dsDatabase->ConnectionString(), temp.path());
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* failedCopy;   // the source whose copy failed
        std::vector<std::string> kept;   // tables that were there and stay
    } cases[] = {
        {"all tables new", [] {}, "tbusinflag", {}},
        {"empty existing copies",
         [&] {
             record.SendTable = "send_there";
             record.Busintable = "busin_there";
             CreateTableOfKind(LocalTableKind::SmsSend, "send_there");
             CreateTableOfKind(LocalTableKind::BusinFlag, "busin_there");
         },
         "tbusinflag", {"send_there", "busin_there"}},
        {"new dictionary",
         [&] {
             record.SendTable = "send_full";
             record.Busintable = "busin_full";
             record.Dicttable = "";
             CreateTableOfKind(LocalTableKind::SmsSend, "send_full");
             CreateTableOfKind(LocalTableKind::BusinFlag, "busin_full");
             cs().Execute("insert into busin_full (C_FLAG, C_REQCODE) values ('1', 'zzz')");
         },
         "tdictionary", {"send_full", "busin_full"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const int64_t tables = Count("select count(*) from user_tables");
        FileLines();
        const auto form = Construct();
        EXPECT_FALSE(form->Ok);
        EXPECT_TRUE(form->Failure.starts_with(std::string("从直销数据库导入") + c.failedCopy + "到表")) << form->Failure;
        EXPECT_TRUE(boxes.Boxes().empty()) << Texts(boxes).front();
        EXPECT_EQ(Count("select count(*) from user_tables"), tables);
        for (const std::string& table : c.kept) EXPECT_TRUE(TableExists(table)) << table;
        const std::vector<std::string> file = FileLines();
        if (c.kept.empty()) {
            EXPECT_TRUE(AnyHolds(file, "初始化未完成，已删除本次创建的表"));
        }
    }
}

INSTANTIATE_ON_ENGINES(PrepWindow);

}  // namespace
}  // namespace preptest
