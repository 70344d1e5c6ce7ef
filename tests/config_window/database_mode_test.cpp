// The database mode of the configuration window: the rows filled from the configuration
// file, the connection string shown without its password and edited in its dialog, the
// initialisation through the preparation window and the advanced options.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <regex>

#include "config_window/config_window_fixture.h"
#include "db/connection_string.h"
#include "schema/direct_sales_database.h"
#include "schema/local_interface_tables.h"
#include "schema/synonym_table.h"
#include "shared/config/data_set_cfg.h"
#include "shared/config/encrypt.h"
#include "shared/text/gbk.h"
#include "support/ui_driver.h"
#include "support/unreachable_database.h"
#include "windows/connection_string_dialog.h"
#include "windows/interface_prep_window.h"

using configtest::ConfigWindowTest;
using windows::ComposeConnectionString;
using windows::ConnectionStringDialog;
using windows::ConnectionStringEntries;
using windows::MaskedConnectionString;
using windows::TfrmSynonymCfg;

namespace {

constexpr char kPassword[] = "s3cret-Pw";

class DatabaseModeTest : public ConfigWindowTest {
protected:
    // Writes the configuration file as a save would, in the clear or scrambled.
    void WriteConfig(const std::string& connstr, const std::string& send, const std::string& busin,
                     const std::string& dict, bool ciphered = false) {
        TDataSetCfg cfg(ciphered);
        cfg.Data->Connstr = ciphered ? TEncrypt::Crypt(connstr) : connstr;
        cfg.Data->SendTable = send;
        cfg.Data->Busintable = busin;
        cfg.Data->Dicttable = dict;
        cfg.SaveConfig();
    }
    // The configuration file as a new window would read it, in the clear.
    TDataSetType StoredConfig() {
        TDataSetCfg cfg(false);
        return *cfg.Data;
    }
    // A direct-sales database of its own on the same engine.
    std::string CreateDirectSalesDatabase() {
        directSales = GetParam().createDatabase();
        db::Connection ds(directSales->ConnectionString());
        schema::CreateDirectSalesDatabase(ds);
        return directSales->ConnectionString();
    }
    std::string PlainPasswordString() const {
        return "Provider=PostgreSQL;Data Source=dbhost:5432/direct;User ID=ds_user;Password=" + std::string(kPassword);
    }
    int TablesNamed(const std::string& name) {
        return int(cs().Select("select count(*) from user_tables where table_name = upper(:name)", {{"name", name}})
                       .Row(0)[0]
                       .AsInteger());
    }

    std::unique_ptr<dbtest::TestDatabase> directSales;
};

// ---- the connection string's text -----------------------------------------------------------

TEST(ConnectionStringText, ComposesWhatTheParserReadsBack) {
    const ConnectionStringEntries cases[] = {
        {{"Provider", "SQLite"}, {"Data Source", "/tmp/ds.db"}},
        {{"Provider", "PostgreSQL"}, {"Password", "a;b"}, {"User ID", " lead"}},
        {{"Password", "say \"hi\"; 'now'"}, {"Extra", "x=y"}},
        {{"Data Source", "目录/直销.db"}, {"Password", ""}},
    };
    for (const ConnectionStringEntries& entries : cases) {
        const std::string text = ComposeConnectionString(entries);
        EXPECT_EQ(db::ConnectionString(text).Entries(), entries) << text;
    }
}

TEST(ConnectionStringText, MasksThePasswordOnly) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"  Provider=SQLite;Data Source=/tmp/ds.db  ", "Provider=SQLite;Data Source=/tmp/ds.db"},
        {"Provider=PostgreSQL;User ID=u;Password=abc", "Provider=PostgreSQL;User ID=u;Password=******"},
        {"Provider=PostgreSQL;password=\"a;b\";Data Source=h/d", "Provider=PostgreSQL;password=******;Data Source=h/d"},
    };
    for (const Case& c : cases) EXPECT_EQ(MaskedConnectionString(c.text), c.shown) << c.text;
}

// ---- the rows -----------------------------------------------------------------------------

// Choosing the mode puts the file's names and the type "数据库" into every row, without
// touching tsms_synonym; a row with another label keeps its name. Moving between rows
// then changes none, and the save writes the code "3".
TEST_P(DatabaseModeTest, ChoosingTheModeFillsTheRowsFromTheFile) {
    WriteConfig("", "tsmssend5_DBSet", "tbusinflag5_DBSet", "");
    cs().Execute("update tsms_synonym set c_describe = '其他表', c_synonym_name = 'KEEP_ME' where l_serialno = 3");
    auto w = Open();
    ASSERT_TRUE(w->rbSynonym->isChecked());
    w->rbcreate->setChecked(true);
    const std::vector<std::string> filled = {"1|tbusinflag5_DBSet|数据库|直销业务表", "2|tsmssend5_DBSet|数据库|直销短信接口表",
                                             "3|KEEP_ME|数据库|其他表"};
    EXPECT_EQ(GridRows(*w), filled);
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|TBUSINFLAG|1", "2|TSMSSEND|1", "3|KEEP_ME|1"}));
    ClickRow(*w, 2);
    ClickRow(*w, 1);
    EXPECT_EQ(w->cdsSynonym.Current(), 1);
    EXPECT_EQ(GridRows(*w), filled);
    EXPECT_TRUE(TakeBoxes().empty());

    w->btnSetSynonym->click();
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|tbusinflag5_DBSet|3", "2|tsmssend5_DBSet|3", "3|KEEP_ME|3"}));

    // Opened again in the database mode, the grid shows the stored names, whatever the file
    // holds, and an unedited save changes no row.
    WriteConfig("", "tsmssend9_DBSet", "tbusinflag9_DBSet", "tdictionary9_DBSet");
    auto again = Open();
    EXPECT_TRUE(again->rbcreate->isChecked());
    EXPECT_EQ(GridRows(*again), filled);
    again->btnSetSynonym->click();
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|tbusinflag5_DBSet|3", "2|tsmssend5_DBSet|3", "3|KEEP_ME|3"}));
}

// The file's names fill the rows only where it has them: a row keeps its stored name in
// place of an empty one, with the file missing or the name missing from it.
TEST_P(DatabaseModeTest, ChoosingTheModeNeverEmptiesAStoredName) {
    struct Case {
        const char* name;
        bool file;
        const char* busin;
        std::vector<std::string> rows;
    } cases[] = {
        {"no file", false, "", {"1|TBUSINFLAG|数据库|直销业务表", "2|TSMSSEND|数据库|直销短信接口表", "3|TDICTIONARY|数据库|直销数据字典表"}},
        {"one name", true, "tbusinflag2_DBSet",
         {"1|tbusinflag2_DBSet|数据库|直销业务表", "2|TSMSSEND|数据库|直销短信接口表", "3|TDICTIONARY|数据库|直销数据字典表"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ConfigFile());
        if (c.file) WriteConfig("", "", c.busin, "");
        auto w = Open();
        ASSERT_TRUE(w->rbSynonym->isChecked());
        w->rbcreate->setChecked(true);
        EXPECT_EQ(GridRows(*w), c.rows);
        w->btnSetSynonym->click();
        std::vector<std::string> stored;
        for (const std::string& row : c.rows) stored.push_back(row.substr(0, row.find("|数据库|")) + "|3");
        EXPECT_EQ(StoredRows(), stored);
        cs().Execute("update tsms_synonym set c_type = '1', c_synonym_name = case l_serialno when 1 then 'TBUSINFLAG' "
                     "when 2 then 'TSMSSEND' else 'TDICTIONARY' end");
    }
}

// ---- the connection string --------------------------------------------------------------

TEST_P(DatabaseModeTest, ShowsTheConnectionStringWithoutItsPassword) {
    WriteConfig("  " + PlainPasswordString() + " ", "", "", "");
    cs().Execute("update tsms_synonym set c_type = '3'");
    auto w = Open();
    EXPECT_EQ(w->edtconn->text().toStdString(),
              "Provider=PostgreSQL;Data Source=dbhost:5432/direct;User ID=ds_user;Password=******");
    EXPECT_TRUE(w->edtconn->isReadOnly());

    // Scrambled storage shows the string as held, scrambled.
    SetSmsParameter("SegmentDBPwd", "1");
    WriteConfig(PlainPasswordString(), "", "", "", true);
    auto scrambled = Open();
    EXPECT_EQ(scrambled->edtconn->text().toStdString(), gbk::ToUtf8(TEncrypt::Crypt(PlainPasswordString())));
    EXPECT_EQ(scrambled->edtconn->text().toStdString().find(kPassword), std::string::npos);
}

// The dialog receives the string in the clear and gives back the edited one, password
// included; the configuration file is not written until a save.
TEST_P(DatabaseModeTest, EditsTheConnectionStringInItsDialog) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "in the clear");
        SetSmsParameter("SegmentDBPwd", scrambled ? "1" : "0");
        WriteConfig(PlainPasswordString(), "", "", "", scrambled);
        const std::string fileBefore = testsupport::ReadFile(ConfigFile());
        auto w = Open();

        std::string offered;
        WhenModal<ConnectionStringDialog>([&](ConnectionStringDialog& dialog) {
            offered = dialog.Result();
            EXPECT_EQ(dialog.edtPassword->echoMode(), QLineEdit::Password);
            dialog.cbbProvider->setEditText("SQLite");
            dialog.edtDataSource->setText("/data/直销.db");
            dialog.edtPassword->setText("new;pw");
            dialog.btnOk->click();
        });
        w->btnconn->click();
        EXPECT_EQ(offered, PlainPasswordString());
        const std::string edited = "Provider=SQLite;Data Source=/data/直销.db;User ID=ds_user;Password=\"new;pw\"";
        EXPECT_EQ(w->Cfg->Data->Connstr, scrambled ? TEncrypt::Crypt(edited) : edited);
        if (!scrambled) {
            EXPECT_EQ(w->edtconn->text().toStdString(), "Provider=SQLite;Data Source=/data/直销.db;User ID=ds_user;Password=******");
        }
        EXPECT_EQ(testsupport::ReadFile(ConfigFile()), fileBefore);

        // Cancelling keeps the string as it was, trimmed.
        w->Cfg->Data->Connstr = scrambled ? TEncrypt::Crypt("Provider=SQLite;Data Source=a.db") + "  "
                                          : "  Provider=SQLite;Data Source=a.db ";
        WhenModal<ConnectionStringDialog>([](ConnectionStringDialog& dialog) {
            dialog.edtDataSource->setText("other.db");
            dialog.btnCancel->click();
        });
        w->btnconn->click();
        EXPECT_EQ(w->Cfg->Data->Connstr,
                  scrambled ? TEncrypt::Crypt("Provider=SQLite;Data Source=a.db") : "Provider=SQLite;Data Source=a.db");

        // A save writes the string; a new window reads the edited one back.
        w->Cfg->Data->Connstr = scrambled ? TEncrypt::Crypt(edited) : edited;
        w->btnSetSynonym->click();
        EXPECT_EQ(StoredConfig().Connstr, edited);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"提示|保存成功!"});
    }
    for (const std::string& line : FileLines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// ---- initialisation and advanced options ------------------------------------------------

TEST_P(DatabaseModeTest, RefusesToInitialiseOrShowAdvancedOptionsWithoutWhatTheyNeed) {
    struct Case {
        const char* connstr;
        const char* dict;
        QPushButton* const TfrmSynonymCfg::*button;
        const char* box;
    } cases[] = {
        {"   ", "tdictionary1_DBSet", &TfrmSynonymCfg::btnDbsetInit, "系统提示|直销数据库连接尚未配置，无法初始化！"},
        {"", "tdictionary1_DBSet", &TfrmSynonymCfg::btnDbsetAdvance, "系统提示|直销数据库连接尚未配置，请先配置！"},
        {"Provider=SQLite;Data Source=x.db", "", &TfrmSynonymCfg::btnDbsetAdvance, "系统提示|尚未初始化，请先初始化"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        WriteConfig(c.connstr, "tsmssend1_DBSet", "tbusinflag1_DBSet", c.dict);
        const std::string fileBefore = testsupport::ReadFile(ConfigFile());
        auto w = Open();
        ((*w).*c.button)->click();
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.box});
        EXPECT_EQ(testsupport::ReadFile(ConfigFile()), fileBefore);
        EXPECT_EQ(TablesNamed("tsmssend1_DBSet"), 0);
    }
}

// The preparation creates and fills the local tables; their names reach the rows and the
// configuration file, but tsms_synonym only with the next save. The advanced options then
// show the preparation window.
TEST_P(DatabaseModeTest, InitialisesTheLocalTablesThroughThePreparation) {
    WriteConfig(CreateDirectSalesDatabase(), "", "", "");
    // Rows that name no table leave the preparation to choose every name.
    cs().Execute("update tsms_synonym set c_type = '3', c_synonym_name = null");
    auto w = Open();
    ASSERT_TRUE(w->rbcreate->isChecked());
    w->btnDbsetInit->click();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"系统提示|初始化成功"});

    const TDataSetType names = *w->Cfg->Data;
    EXPECT_TRUE(std::regex_match(names.SendTable, std::regex("tsmssend([1-9][0-9]?|100)_DBSet"))) << names.SendTable;
    EXPECT_TRUE(std::regex_match(names.Busintable, std::regex("tbusinflag([1-9][0-9]?|100)_DBSet"))) << names.Busintable;
    EXPECT_TRUE(std::regex_match(names.Dicttable, std::regex("tdictionary([1-9][0-9]?|100)_DBSet"))) << names.Dicttable;
    for (const std::string& table : {names.SendTable, names.Busintable, names.Dicttable})
        EXPECT_EQ(TablesNamed(table), 1) << table;
    EXPECT_EQ(GridRows(*w), (std::vector<std::string>{"1|" + names.Busintable + "|数据库|直销业务表",
                                                      "2|" + names.SendTable + "|数据库|直销短信接口表",
                                                      "3|" + names.Dicttable + "|数据库|直销数据字典表"}));
    const TDataSetType stored = StoredConfig();
    EXPECT_EQ(stored.SendTable, names.SendTable);
    EXPECT_EQ(stored.Busintable, names.Busintable);
    EXPECT_EQ(stored.Dicttable, names.Dicttable);
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1||3", "2||3", "3||3"}));

    bool shown = false;
    WhenModal<windows::TAdvanceSetForm>([&](windows::TAdvanceSetForm& form) {
        shown = true;
        EXPECT_EQ(form.DataSet->Dicttable, names.Dicttable);
        form.close();
    });
    w->btnDbsetAdvance->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->Cfg->Data->Dicttable, names.Dicttable);

    w->btnSetSynonym->click();
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|" + names.Busintable + "|3", "2|" + names.SendTable + "|3",
                                                      "3|" + names.Dicttable + "|3"}));
}

// A preparation that fails, or one whose construction raises an error, ends in
// "初始化失败" with the reason in a red log line, and writes nothing. The second case also
// lacks what the first one broke: its construction fails before it needs it.
TEST_P(DatabaseModeTest, ReportsAFailedInitialisation) {
    struct Case {
        const char* name;
        const char* breakIt;
        const char* reason;   // how the red line's reason begins
    } cases[] = {
        {"preparation fails", "drop view user_tables", "初始化tsmssend表出错！原因是："},
        {"construction raises", "drop table tsms_parameter", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(CreateDirectSalesDatabase(), "", "", "");
        const std::string fileBefore = testsupport::ReadFile(ConfigFile());
        auto w = Open();
        const std::vector<std::string> rowsBefore = GridRows(*w);
        cs().Execute(c.breakIt);
        ShownLines();
        w->btnDbsetInit->click();
        const std::vector<std::string> shown = TakeBoxes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "系统提示|初始化失败");
        const std::vector<std::string> lines = ShownLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().starts_with(std::string("直销采用数据库方式时，初始化表时出错，原因：") + c.reason))
            << lines.back();
        EXPECT_EQ(testsupport::ReadFile(ConfigFile()), fileBefore);
        EXPECT_EQ(GridRows(*w), rowsBefore);
    }
}

// The demo's set-up with its direct-sales database out of reach: the copies cannot be
// filled, so the initialisation fails with the reason in the log, the tables it created
// are gone, and neither the configuration file nor the next save takes a new name.
TEST_P(DatabaseModeTest, AnUnreachableDirectSalesDatabaseFailsTheInitialisation) {
    const std::string unreachable = testsupport::UnreachableDatabase(EngineName(), ConnectionString(), temp.path());
    cs().Execute(cs().dialect().CreateTable(
        schema::LocalInterfaceTable(schema::LocalTableKind::SmsSend, "tsmssend1_DBSet").table));
    schema::SetSynonym(cs(), 2, "tsmssend1_DBSet", "3");
    WriteConfig(unreachable, "tsmssend1_DBSet", "", "");
    const std::string fileBefore = testsupport::ReadFile(ConfigFile());
    const int64_t tables = cs().Select("select count(*) from user_tables").Row(0)[0].AsInteger();
    auto w = Open();
    w->rbcreate->setChecked(true);
    const std::vector<std::string> rows = GridRows(*w);
    ShownLines();

    w->btnDbsetInit->click();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"系统提示|初始化失败"});
    const std::vector<std::string> lines = ShownLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("直销采用数据库方式时，初始化表时出错，原因：从直销数据库导入tbusinflag到表tbusinflag"))
        << lines.back();
    EXPECT_EQ(w->Cfg->Data->SendTable, "tsmssend1_DBSet");
    EXPECT_EQ(w->Cfg->Data->Busintable, "");
    EXPECT_EQ(w->Cfg->Data->Dicttable, "");
    EXPECT_EQ(testsupport::ReadFile(ConfigFile()), fileBefore);
    EXPECT_EQ(GridRows(*w), rows);
    EXPECT_EQ(cs().Select("select count(*) from user_tables").Row(0)[0].AsInteger(), tables);
    EXPECT_EQ(TablesNamed("tsmssend1_DBSet"), 1);

    // The rows keep their stored names where the file has none.
    w->btnSetSynonym->click();
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"1|TBUSINFLAG|3", "2|tsmssend1_DBSet|3", "3|TDICTIONARY|3"}));
    const TDataSetType stored = StoredConfig();
    EXPECT_EQ(stored.SendTable + "|" + stored.Busintable + "|" + stored.Dicttable, "tsmssend1_DBSet||");
}

// A configuration file that cannot take the names fails the initialisation: the tables it
// created are dropped, and neither the record nor the rows take a name.
TEST_P(DatabaseModeTest, AConfigurationFileThatCannotBeWrittenFailsTheInitialisation) {
    WriteConfig(CreateDirectSalesDatabase(), "", "", "");
    cs().Execute("update tsms_synonym set c_type = '3', c_synonym_name = null");
    const std::string fileBefore = testsupport::ReadFile(ConfigFile());
    const int64_t tables = cs().Select("select count(*) from user_tables").Row(0)[0].AsInteger();
    auto w = Open();
    const std::vector<std::string> rows = GridRows(*w);
    TakeBoxes();
    std::filesystem::remove_all(temp / "help");

    w->btnDbsetInit->click();
    const std::vector<std::string> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
    EXPECT_TRUE(shown[0].starts_with("系统提示|写配置数据库连接方式的配置文件时出错:")) << shown[0];
    EXPECT_EQ(shown[1], "系统提示|初始化失败");
    EXPECT_EQ(cs().Select("select count(*) from user_tables").Row(0)[0].AsInteger(), tables);
    EXPECT_EQ(w->Cfg->Data->SendTable + w->Cfg->Data->Busintable + w->Cfg->Data->Dicttable, "");
    EXPECT_EQ(GridRows(*w), rows);
    EXPECT_EQ(testsupport::ReadFile(ConfigFile()), fileBefore);
}

// With the configured interface table gone, the advanced options create no table that
// nothing would name: each opening says what is missing and leaves the schema as it was.
TEST_P(DatabaseModeTest, TheAdvancedOptionsLeaveNoOrphanTables) {
    WriteConfig(CreateDirectSalesDatabase(), "", "", "");
    cs().Execute("update tsms_synonym set c_type = '3', c_synonym_name = null");
    auto w = Open();
    w->btnDbsetInit->click();
    ASSERT_EQ(TakeBoxes(), std::vector<std::string>{"系统提示|初始化成功"});
    w->btnSetSynonym->click();
    TakeBoxes();
    const TDataSetType names = *w->Cfg->Data;
    cs().Execute("drop table " + names.SendTable);
    const int64_t tables = cs().Select("select count(*) from user_tables").Row(0)[0].AsInteger();

    for (int opening = 0; opening < 4; ++opening) {
        SCOPED_TRACE(opening);
        bool shown = false;
        WhenModal<windows::TAdvanceSetForm>([&](windows::TAdvanceSetForm& form) {
            shown = true;
            form.close();
        });
        w->btnDbsetAdvance->click();
        EXPECT_TRUE(shown);
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_TRUE(boxes[0].starts_with("系统提示|初始化tsmssend表出错！原因是：表" + names.SendTable + "不存在")) << boxes[0];
        EXPECT_EQ(cs().Select("select count(*) from user_tables").Row(0)[0].AsInteger(), tables);
    }
    EXPECT_EQ(w->Cfg->Data->SendTable, names.SendTable);
}

TEST_P(DatabaseModeTest, SavesAPicture) {
    WriteConfig(PlainPasswordString(), "tsmssend3_DBSet", "tbusinflag3_DBSet", "tdictionary3_DBSet");
    cs().Execute("update tsms_synonym set c_type = '3'");
    auto w = Open();
    const std::filesystem::path file = testsupport::SavePicture(w.get(), "synonym_window_database_mode");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    ConnectionStringDialog dialog(w.get(), PlainPasswordString());
    dialog.show();
    EXPECT_TRUE(std::filesystem::exists(testsupport::SavePicture(&dialog, "connection_string_dialog")));
}

INSTANTIATE_ON_ENGINES(DatabaseModeTest);

}  // namespace
