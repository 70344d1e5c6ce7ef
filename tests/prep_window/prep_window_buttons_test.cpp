// The shown preparation window: its checks and re-imports on the operator's clicks, its
// pages as a person sees them, and its modal showing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <string>

#include "prep_window/prep_fixture.h"
#include "schema/synonym_table.h"
#include "support/ui_driver.h"
#include "support/unreachable_database.h"
#include "ui/edit_controls.h"

namespace preptest {
namespace {

using schema::LocalTableKind;

class PrepWindowButtons : public PreparedWindowTest {};

TEST_P(PrepWindowButtons, ChecksTellWhatTheyFound) {
    CreateTableOfKind(LocalTableKind::SmsSend, "send_empty");
    CreateTableOfKind(LocalTableKind::SmsSend, "send_full");
    cs().Execute("insert into send_full (N_SERIAL, C_CONTENT, C_STATUS) values (1, 'x', '0')");
    CreateTableOfKind(LocalTableKind::Dictionary, "dict_empty");
    struct Case {
        QPushButton* const windows::TAdvanceSetForm::*button;
        std::string TDataSetType::*field;
        std::string table;
        const char* text;
    } cases[] = {
        {&windows::TAdvanceSetForm::btn2, &TDataSetType::SendTable, "send_full", "该表是完整的"},
        {&windows::TAdvanceSetForm::btn2, &TDataSetType::SendTable, "send_empty", "该表没有数据"},
        {&windows::TAdvanceSetForm::btn2, &TDataSetType::SendTable, "send_missing", "该表不存在"},
        {&windows::TAdvanceSetForm::btn2, &TDataSetType::SendTable, "", "该表不存在"},
        {&windows::TAdvanceSetForm::btn10, &TDataSetType::Dicttable, form->DataSet->Dicttable, "该表是完整的"},
        {&windows::TAdvanceSetForm::btn10, &TDataSetType::Dicttable, "dict_empty", "该表没有数据"},
        {&windows::TAdvanceSetForm::btn10, &TDataSetType::Dicttable, "dict_missing", "该表不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        boxes.Clear();
        (*form->DataSet).*c.field = c.table;
        (form.get()->*c.button)->click();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.text);
        EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    }
}

TEST_P(PrepWindowButtons, ACheckTakesTheMappedNameWithoutShowingIt) {
    const std::string shown = Text(form->edtSmsDictTab->text());
    CreateTableOfKind(LocalTableKind::Dictionary, "dict_mapped");
    schema::SetSynonym(cs(), 3, "dict_mapped", "3");
    form->btn10->click();
    EXPECT_EQ(form->DataSet->Dicttable, "dict_mapped");
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"该表没有数据"}));
    EXPECT_EQ(Text(form->edtSmsDictTab->text()), shown);
}

TEST_P(PrepWindowButtons, ReimportsRefillTheLocalCopies) {
    const std::string busin = form->DataSet->Busintable;
    const std::string dict = form->DataSet->Dicttable;
    const int64_t wholeDictionary = SourceRows("select count(*) from TDICTIONARY");
    ASSERT_GT(wholeDictionary, MinimumDictionaryRows());
    struct Case {
        QPushButton* const windows::TAdvanceSetForm::*button;
        std::string table;
        int64_t rows;
    } cases[] = {
        {&windows::TAdvanceSetForm::btn5, busin, SourceRows("select count(*) from TBUSINFLAG")},
        {&windows::TAdvanceSetForm::btn1, dict, wholeDictionary},
        {&windows::TAdvanceSetForm::btn9, dict, MinimumDictionaryRows()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " " + std::to_string(c.rows));
        boxes.Clear();
        cs().Execute("delete from " + c.table);
        (form.get()->*c.button)->click();
        EXPECT_EQ(Rows(c.table), c.rows);
        EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"导入完毕！"}));
    }
}

// A re-import that cannot read its source, or cannot empty its table, keeps the copy it
// had and says why in a box; the copy also reports in the log file.
TEST_P(PrepWindowButtons, AFailedReimportKeepsTheOldCopyAndSaysWhy) {
    const std::string busin = form->DataSet->Busintable;
    const std::string dict = form->DataSet->Dicttable;
    struct Case {
        const char* name;
        QPushButton* const windows::TAdvanceSetForm::*button;
        std::string table;
        bool reachable;
        std::string reason;
    } cases[] = {
        {"business, source out of reach", &windows::TAdvanceSetForm::btn5, busin, false, "从直销库导入tbusinflag数据时出错，原因是"},
        {"minimum dictionary, source out of reach", &windows::TAdvanceSetForm::btn9, dict, false,
         "从直销库导入tdictionary数据时出错，原因是"},
        {"whole dictionary, source out of reach", &windows::TAdvanceSetForm::btn1, dict, false,
         "从直销库导入tdictionary数据时出错，原因是"},
        {"business table missing", &windows::TAdvanceSetForm::btn5, "busin_missing", true, "删除表busin_missing数据时出错，原因是ORA-00942"},
    };
    const std::string reachable = form->DsConn->ConnectionString();
    const std::string unreachable = testsupport::UnreachableDatabase(EngineName(), ConnectionString(), temp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        form->DsConn->Close();
        form->DsConn->SetConnectionString(c.reachable ? reachable : unreachable);
        form->DataSet->Busintable = c.table == dict ? busin : c.table;
        const int64_t rows = TableExists(c.table) ? Rows(c.table) : 0;
        (form.get()->*c.button)->click();
        if (TableExists(c.table)) {
            EXPECT_GT(rows, 0);
            EXPECT_EQ(Rows(c.table), rows);
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
        EXPECT_TRUE(boxes.Boxes()[0].text.starts_with("导入失败，原表数据未变。原因是：" + c.reason)) << boxes.Boxes()[0].text;
        EXPECT_FALSE(FileLines().empty());
    }
}

// Rows the local table refuses are left out and counted in the box; the others are in.
TEST_P(PrepWindowButtons, AReimportCountsTheRowsItLeftOut) {
    // 11 characters, 22 bytes of GBK over VARCHAR2(20); 26 characters, 52 bytes over VARCHAR2(50).
    ds().Execute("insert into TBUSINFLAG (C_FLAG, C_REQCODE, VC_REQNAME) values ('1', '099', '申申申申申申申申申申申')");
    ds().Execute("insert into TDICTIONARY (L_KEYNO, C_KEYVALUE, C_CAPTION) values (1003, 'zz', "
                 "'港港港港港港港港港港港港港港港港港港港港港港港港港港')");
    struct Case {
        QPushButton* const windows::TAdvanceSetForm::*button;
        std::string table;
        int64_t source;
    } cases[] = {
        {&windows::TAdvanceSetForm::btn5, form->DataSet->Busintable, SourceRows("select count(*) from TBUSINFLAG")},
        {&windows::TAdvanceSetForm::btn9, form->DataSet->Dicttable, MinimumDictionaryRows()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        boxes.Clear();
        (form.get()->*c.button)->click();
        EXPECT_EQ(Rows(c.table), c.source - 1);
        EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"导入完毕！其中1条记录未导入，详见日志"}));
        const std::vector<std::string> lines = FileLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("ORA-12899"), std::string::npos) << lines[0];
    }
}

TEST_P(PrepWindowButtons, ThePagesAsAPersonSeesThem) {
    EXPECT_EQ(Text(form->windowTitle()), "高级设置");
    EXPECT_EQ(form->size(), QSize(644, 261));
    const char* pictures[] = {"advance_set_send", "advance_set_busin", "advance_set_dict"};
    for (int page = 0; page < 3; ++page) {
        form->pagedate->setCurrentIndex(page);
        const std::filesystem::path file =
            testsupport::SavePicture(form.get(), std::string(pictures[page]) + "_" + EngineName());
        EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
    }
    EXPECT_EQ(Text(form->pagedate->tabText(0)), " 直销短信接口表 ");
    EXPECT_TRUE(form->edtSmsSendTab->isReadOnly());
    EXPECT_FALSE(form->edtSmsBusinTab->isReadOnly());   // typing is allowed, though nothing reads it
}

TEST_P(PrepWindowButtons, ShowingPreparesAgainAndReleasesTheWindowWhenClosed) {
    record.Assign(form->DataSet.get());
    record.Busintable = "busin_shown";
    bool shownModal = false;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<windows::TAdvanceSetForm*>(QApplication::activeModalWidget());
        shownModal = shown != nullptr;
        if (shown) shown->close();
    });
    windows::ShowAdvanceSetForm(context(), &record);
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(Rows("busin_shown"), SourceRows("select count(*) from TBUSINFLAG"));
    EXPECT_EQ(record.Busintable, "busin_shown");   // the caller's record is not changed
}

INSTANTIATE_ON_ENGINES(PrepWindowButtons);

}  // namespace
}  // namespace preptest
