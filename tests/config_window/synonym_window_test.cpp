// The direct-sales configuration window over a real platform database: loading the rows
// and choosing the mode, the mapping by synonym and by local table, the save to
// tsms_synonym and to the configuration file, and the messages of its failures.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "config_window/config_window_fixture.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "support/ui_driver.h"
#include "ui/edit_controls.h"

using configtest::ConfigWindowTest;
using testsupport::ReadFile;
using testsupport::TypeKeys;
using windows::TfrmSynonymCfg;

namespace {

class SynonymWindowTest : public ConfigWindowTest {
protected:
    // The chosen mode's radio button; "" when none is chosen.
    static std::string Mode(const TfrmSynonymCfg& w) {
        for (QRadioButton* radio : {w.rbSynonym, w.rbTable, w.rbcreate})
            if (radio->isChecked()) return radio->objectName().toStdString();
        return "";
    }
    // The pages that can be seen, by name.
    static std::vector<std::string> VisiblePages(const TfrmSynonymCfg& w) {
        std::vector<std::string> pages;
        for (int i = 0; i < w.pcSynonym->count(); ++i)
            if (w.pcSynonym->isTabVisible(i)) pages.push_back(w.pcSynonym->widget(i)->objectName().toStdString());
        return pages;
    }
    static std::string Editor(const TfrmSynonymCfg& w) { return w.cbbSynonymName->currentText().toStdString(); }
    static std::vector<std::string> Details(const TfrmSynonymCfg& w) {
        return {w.cbbTableName->text().toStdString(), w.cbbTableOwner->text().toStdString(),
                w.cbbDblink->text().toStdString()};
    }
    // Types into the synonym editor as the operator does, after emptying it.
    static void TypeSynonym(TfrmSynonymCfg& w, const QString& text) {
        w.cbbSynonymName->lineEdit()->clear();
        TypeKeys(w.cbbSynonymName->lineEdit(), text);
    }
    void SetType(int serial, const char* type) {
        cs().Execute("update tsms_synonym set c_type = :type where l_serialno = :serial", {{"type", type}, {"serial", serial}});
    }
    void CreateTable(const std::string& name) { cs().Execute("create table " + name + " (c_flag varchar(1))"); }
};

// Stored type codes as the grid shows them; the mode follows the row with the smallest
// number. Saved without an edit, every row keeps its code and name as stored, also a code
// the grid shows as another, and in the database mode also without names in the file.
TEST_P(SynonymWindowTest, ShowsEachStoredTypeAndChoosesTheModeOfTheFirstRow) {
    struct Case {
        const char* types[3];   // c_type of rows 1, 2, 3; null for nullptr
        const char* shown[3];
        const char* mode;
    } cases[] = {
        {{nullptr, "2", "7"}, {"同义词", "本地数据表", "同义词"}, "rbSynonym"},
        {{"1", "3", ""}, {"同义词", "数据库", "同义词"}, "rbSynonym"},
        {{"2", "1", "1"}, {"本地数据表", "同义词", "同义词"}, "rbTable"},
        {{"3", "2", nullptr}, {"数据库", "本地数据表", "同义词"}, "rbcreate"},
        {{"3", "3", "3"}, {"数据库", "数据库", "数据库"}, "rbcreate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (int serial = 1; serial <= 3; ++serial)
            cs().Execute("update tsms_synonym set c_type = :type where l_serialno = :serial",
                         {{"type", c.types[serial - 1] ? db::Value(c.types[serial - 1]) : db::Value()}, {"serial", serial}});
        auto w = Open();
        EXPECT_EQ(Mode(*w), c.mode);
        const std::vector<std::string> grid = GridRows(*w);
        ASSERT_EQ(grid.size(), 3u);
        for (int r = 0; r < 3; ++r) {
            EXPECT_TRUE(grid[size_t(r)].starts_with(std::to_string(r + 1) + "|")) << grid[size_t(r)];
            EXPECT_NE(grid[size_t(r)].find(std::string("|") + c.shown[r] + "|"), std::string::npos) << grid[size_t(r)];
        }
        EXPECT_EQ(w->cdsSynonym.Current(), 0);
        const std::vector<std::string> stored = StoredRows();
        w->btnSetSynonym->click();
        EXPECT_EQ(StoredRows(), stored);
        EXPECT_EQ(TakeBoxes().back(), "提示|保存成功!");
    }
}

TEST_P(SynonymWindowTest, AnEmptyTableOpensInTheDatabaseModeAndSavesNothingButTheFile) {
    cs().Execute("delete from tsms_synonym");
    auto w = Open();
    EXPECT_EQ(Mode(*w), "rbcreate");
    EXPECT_EQ(VisiblePages(*w), std::vector<std::string>{"pagecreate"});
    EXPECT_TRUE(GridRows(*w).empty());
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
    w->btnSetSynonym->click();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|保存成功!"});
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_NE(ReadFile(ConfigFile()).find("[DSDataSet]"), std::string::npos);
}

// Synonyms of the platform user: the editor follows the row, the details follow the
// editor, and leaving a row writes the editor into it when such a synonym exists.
TEST_P(SynonymWindowTest, MapsTheTablesBySynonym) {
    schema::CreateSynonym(cs(), "TBUSINFLAG", "DIRECT", "TBUSINFLAG", "DSLINK");
    schema::CreateSynonym(cs(), "SMS_SEND", "DIRECT", "TSMSSEND");
    auto w = Open();
    ASSERT_EQ(Mode(*w), "rbSynonym");
    EXPECT_EQ(VisiblePages(*w), std::vector<std::string>{"tsSynonym"});
    ASSERT_EQ(w->cbbSynonymName->count(), 2);
    ASSERT_GE(w->cbbSynonymName->findText("SMS_SEND"), 0);
    // Row 1 names an existing synonym; the list filled afterwards did not replace it.
    EXPECT_EQ(Editor(*w), "TBUSINFLAG");
    EXPECT_EQ(Details(*w), (std::vector<std::string>{"TBUSINFLAG", "DIRECT", "DSLINK"}));

    // Row 2's stored TSMSSEND is no synonym: it arrives as stored, without details.
    ClickRow(*w, 1);
    EXPECT_EQ(w->cdsSynonym.Current(), 1);
    EXPECT_EQ(Editor(*w), "TSMSSEND");
    EXPECT_EQ(Details(*w), (std::vector<std::string>{"", "", ""}));
    // A name picked from the list brings its details; one without a link empties that box.
    w->cbbSynonymName->setCurrentIndex(w->cbbSynonymName->findText("SMS_SEND"));
    EXPECT_EQ(Details(*w), (std::vector<std::string>{"TSMSSEND", "DIRECT", ""}));
    // Another letter case passes the existence check, but shows no details.
    TypeSynonym(*w, "sms_send");
    EXPECT_EQ(Details(*w), (std::vector<std::string>{"", "", ""}));

    ClickRow(*w, 2);
    EXPECT_EQ(GridRows(*w)[1], "2|sms_send|同义词|直销短信接口表");
    TypeSynonym(*w, "NO_SUCH");
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|TBUSINFLAG|1", "2|TSMSSEND|1", "3|TDICTIONARY|1"}));

    w->btnSetSynonym->click();
    // Leaving row 3 for the walk refused its name; then every row was written.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"提示|同义词不存在!", "提示|保存成功!"}));
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|TBUSINFLAG|1", "2|sms_send|1", "3||1"}));
    EXPECT_EQ(GridRows(*w)[2], "3||同义词|直销数据字典表");
    EXPECT_EQ(w->cdsSynonym.Current(), 2);
    EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
}

// A typed quote never reaches the synonym editor; the local-table editor drops quotes
// however they come in.
TEST_P(SynonymWindowTest, KeepsQuotesOutOfTheNames) {
    auto w = Open();
    TypeSynonym(*w, "A'B");
    EXPECT_EQ(Editor(*w), "AB");
    w->rbTable->setChecked(true);
    w->edtTable->clear();
    TypeKeys(w->edtTable, "t'x");
    EXPECT_EQ(w->edtTable->text(), "tx");
    w->edtTable->setText("o'r'1");
    EXPECT_EQ(w->edtTable->text(), "or1");
}

TEST_P(SynonymWindowTest, MapsTheTablesToLocalTables) {
    CreateTable("ds_busin");
    CreateTable("ds_send");
    auto w = Open();
    // Choosing the mode brings the row's name into the new page's editor; the row-leave
    // step writes what it then holds.
    w->rbTable->setChecked(true);
    EXPECT_EQ(VisiblePages(*w), std::vector<std::string>{"tsTable"});
    EXPECT_EQ(w->edtTable->text(), "TBUSINFLAG");
    w->edtTable->clear();
    TypeKeys(w->edtTable, "DS_BUSIN");
    ClickRow(*w, 1);
    EXPECT_EQ(GridRows(*w)[0], "1|DS_BUSIN|本地数据表|直销业务表");
    EXPECT_EQ(w->edtTable->text(), "TSMSSEND");   // as stored, though no table of the platform user

    w->edtTable->clear();
    TypeKeys(w->edtTable, "ds_send");
    ClickRow(*w, 2);
    EXPECT_EQ(GridRows(*w)[1], "2|ds_send|本地数据表|直销短信接口表");
    w->edtTable->clear();
    TypeKeys(w->edtTable, "missing_table");
    ClickRow(*w, 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|本地表名不存在!"});
    EXPECT_EQ(GridRows(*w)[2], "3||本地数据表|直销数据字典表");
    // Row 1 arrives with its stored name.
    EXPECT_EQ(w->edtTable->text(), "DS_BUSIN");

    w->btnSetSynonym->click();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|保存成功!"});
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|DS_BUSIN|2", "2|ds_send|2", "3||2"}));

    // Closing without a save writes nothing more.
    w->edtTable->setText("ds_send");
    w->btnClose->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|DS_BUSIN|2", "2|ds_send|2", "3||2"}));
}

// An update that fails in the middle: the rows before it stay written, the error comes
// after the return to the remembered row, and the configuration file is still written.
TEST_P(SynonymWindowTest, AFailingUpdateKeepsTheRowsBeforeIt) {
    if (OnPostgres()) {
        cs().Execute(
            "create function refuse_row_2() returns trigger language plpgsql as $$ begin "
            "if new.l_serialno = 2 then raise exception 'row 2 refused'; end if; return new; end $$");
        cs().Execute("create trigger refuse before update on tsms_synonym for each row execute function refuse_row_2()");
    } else {
        cs().Execute(
            "create trigger refuse before update on tsms_synonym when new.l_serialno = 2 "
            "begin select raise(abort, 'row 2 refused'); end");
    }
    CreateTable("ds_busin");
    auto w = Open();
    w->rbTable->setChecked(true);
    for (int row = 0; row < 3; ++row) {
        ClickRow(*w, row);
        w->edtTable->clear();
        TypeKeys(w->edtTable, "ds_busin");
    }
    ClickRow(*w, 1);
    TakeBoxes();
    w->btnSetSynonym->click();
    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("系统提示|保存同义词设置出错:")) << shown[0];
    EXPECT_NE(shown[0].find("row 2 refused"), std::string::npos) << shown[0];
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|ds_busin|2", "2|TSMSSEND|1", "3|TDICTIONARY|1"}));
    EXPECT_EQ(w->cdsSynonym.Current(), 1);
    EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
}

// Another session deleted an edited row: the save says so and never "保存成功!".
TEST_P(SynonymWindowTest, AnEditedRowThatIsGoneFailsTheSave) {
    CreateTable("ds_busin");
    auto w = Open();
    w->rbTable->setChecked(true);
    ClickRow(*w, 1);
    w->edtTable->clear();
    TypeKeys(w->edtTable, "ds_busin");
    cs().Execute("delete from tsms_synonym where l_serialno = 2");
    TakeBoxes();
    w->btnSetSynonym->click();
    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "系统提示|保存同义词设置出错:记录已不存在，请刷新后重试");
}

TEST_P(SynonymWindowTest, ReportsARowTableThatCannotBeRead) {
    cs().Execute("drop table tsms_synonym");
    auto w = Open();
    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("系统提示|初始化同义词数据出错:ORA-00942")) << shown[0];
    EXPECT_EQ(FileLines().back(), shown[0].substr(std::string("系统提示|").size()));
    // No mode is chosen, and the row steps never act.
    EXPECT_EQ(Mode(*w), "");
    EXPECT_TRUE(w->Loading);
}

// Without the synonym dictionary the details, the synonym list and the existence check
// fail: each says so, the failures of the first two reach the log file, and the check
// counts as not existing.
TEST_P(SynonymWindowTest, ReportsASynonymDictionaryThatCannotBeRead) {
    cs().Execute("drop table user_synonyms");
    auto w = Open();
    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u);
    for (const std::string& box : shown) EXPECT_TRUE(box.starts_with("系统提示|初始化数据库同义词出错：ORA-00942")) << box;
    EXPECT_EQ(FileLines().back(), shown[1].substr(std::string("系统提示|").size()));
    EXPECT_EQ(Editor(*w), "TBUSINFLAG");
    EXPECT_EQ(Mode(*w), "rbSynonym");
    EXPECT_FALSE(w->Loading);

    w->cbbSynonymName->setEditText("SMS_SEND");
    TakeBoxes();
    ClickRow(*w, 1);
    const std::vector<std::string> leaving = TakeBoxes();
    ASSERT_GE(leaving.size(), 2u);
    EXPECT_TRUE(leaving[0].starts_with("系统提示|检查同义词或本地表明是否存在出错:ORA-00942")) << leaving[0];
    EXPECT_EQ(leaving[1], "提示|同义词不存在!");
    EXPECT_EQ(GridRows(*w)[0], "1||同义词|直销业务表");
}

// The demo's rows: the business and dictionary tables by synonym, the interface table in
// the database mode, and no such synonym or table. Opening the window and saving without
// an edit, twice, keeps every row as stored; the grid shows what the table holds.
TEST_P(SynonymWindowTest, RowsNobodyEditedAreSavedAsStored) {
    schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::SmsSend, "tsmssend1_DBSet");
    schema::SetSynonym(cs(), 2, "tsmssend1_DBSet", "3");
    struct Case {
        const char* name;
        const char* firstRow;   // name and type of row 1
        const char* firstType;
        const char* mode;
        const char* shownFirst;
    } cases[] = {
        {"synonym mode", "TBUSINFLAG", "1", "rbSynonym", "1|TBUSINFLAG|同义词|直销业务表"},
        {"local-table mode", "GONE_TABLE", "2", "rbTable", "1|GONE_TABLE|本地数据表|直销业务表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schema::SetSynonym(cs(), 1, c.firstRow, c.firstType);
        const std::vector<std::string> stored = {std::string("1|") + c.firstRow + "|" + c.firstType,
                                                 "2|tsmssend1_DBSet|3", "3|TDICTIONARY|1"};
        ASSERT_EQ(StoredRows(), stored);
        const std::vector<std::string> grid = {c.shownFirst, "2|tsmssend1_DBSet|数据库|直销短信接口表",
                                               "3|TDICTIONARY|同义词|直销数据字典表"};
        auto w = Open();
        ASSERT_EQ(Mode(*w), c.mode);
        const auto editor = [&] { return (w->rbTable->isChecked() ? w->edtTable->text() : w->cbbSynonymName->currentText()).toStdString(); };
        EXPECT_EQ(editor(), c.firstRow);
        ClickRow(*w, 1);
        EXPECT_EQ(editor(), "tsmssend1_DBSet");
        ClickRow(*w, 2);
        ClickRow(*w, 0);
        EXPECT_EQ(GridRows(*w), grid);
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            w->btnSetSynonym->click();
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|保存成功!"});
            EXPECT_EQ(StoredRows(), stored);
            EXPECT_EQ(GridRows(*w), grid);
            EXPECT_EQ(editor(), c.firstRow);
        }
    }
}

// A mode chosen on one row changes that row alone; the save writes every row as the grid
// shows it.
TEST_P(SynonymWindowTest, AModeChosenOnOneRowIsSavedAsTheGridShowsIt) {
    schema::CreateLocalInterfaceTable(cs(), schema::LocalTableKind::SmsSend, "tsmssend1_DBSet");
    schema::SetSynonym(cs(), 2, "tsmssend1_DBSet", "3");
    CreateTable("ds_busin");
    auto w = Open();
    w->rbTable->setChecked(true);
    w->edtTable->clear();
    TypeKeys(w->edtTable, "ds_busin");
    w->btnSetSynonym->click();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|保存成功!"});
    EXPECT_EQ(GridRows(*w), (std::vector<std::string>{"1|ds_busin|本地数据表|直销业务表",
                                                      "2|tsmssend1_DBSet|数据库|直销短信接口表",
                                                      "3|TDICTIONARY|同义词|直销数据字典表"}));
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|ds_busin|2", "2|tsmssend1_DBSet|3", "3|TDICTIONARY|1"}));

    // Choosing the mode again on row 2 takes it over with its name as stored.
    ClickRow(*w, 1);
    w->rbSynonym->setChecked(true);
    w->rbTable->setChecked(true);
    EXPECT_EQ(w->edtTable->text(), "tsmssend1_DBSet");
    w->btnSetSynonym->click();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|保存成功!"});
    EXPECT_EQ(GridRows(*w)[1], "2|tsmssend1_DBSet|本地数据表|直销短信接口表");
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|ds_busin|2", "2|tsmssend1_DBSet|2", "3|TDICTIONARY|1"}));
}

TEST_P(SynonymWindowTest, SavesAPicture) {
    schema::CreateSynonym(cs(), "TBUSINFLAG", "DIRECT", "TBUSINFLAG", "DSLINK");
    auto w = Open();
    const std::filesystem::path file = testsupport::SavePicture(w.get(), "synonym_window");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(w->size(), QSize(516, 462));
    EXPECT_EQ(w->windowTitle(), "直销配置");
}

INSTANTIATE_ON_ENGINES(SynonymWindowTest);

// Names and labels are held to 100 GBK bytes, cut between characters.
TEST(SynonymRowFields, HoldTheirTextsToTheirByteLengths) {
    const std::string hundred(100, 'n');
    struct Case {
        std::string text;
        size_t bytes;
        std::string kept;
    } cases[] = {
        {hundred, 100, hundred},
        {hundred + "x", 100, hundred},
        {"直销短信", 5, "直销"},
        {"a直销", 4, "a直"},
        {"a直销", 2, "a"},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(windows::FitToBytes(c.text, c.bytes), c.kept) << c.text << " " << c.bytes;

    windows::SynonymRows rows;
    rows.InsertInFront({1, std::string(60, 'a'), "同义词", "直销业务表"});
    rows.SetNameAndType(std::string(98, 'b') + "直销", "数据库");
    EXPECT_EQ(rows.CurrentRow().C_SYNONYM_NAME, std::string(98, 'b') + "直");
    EXPECT_EQ(rows.CurrentRow().C_TYPE, "数据库");
}

}  // namespace
