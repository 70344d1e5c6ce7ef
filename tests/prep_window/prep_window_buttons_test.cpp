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

TEST_P(PrepWindowButtons, AFailedReimportShowsNothing) {
    form->DataSet->Busintable = "busin_missing";
    form->btn5->click();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(FileLines().empty());   // the copy reports in the log file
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
