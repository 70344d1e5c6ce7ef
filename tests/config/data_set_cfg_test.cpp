#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "random_texts.h"
#include "shared/config/data_set_cfg.h"
#include "shared/config/encrypt.h"
#include "shared/log/service_log_file.h"
#include "shared/text/gbk.h"
#include "support/log_file_reader.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "support/unprivileged.h"
#include "ui/host_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kBoxText[] = "写配置数据库连接方式的配置文件时出错:";
constexpr char kIncomplete[] = "直销库连接配置不完整：缺少help\\DSDataSetS.ini，无法读取连接串";

class DataSetCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetHostFolder(dir.str());
        fs::create_directory(dir / "help");
        fs::permissions(dir / "help", fs::perms::all);
        host.LogFile().Dir = (logs / "logs").string();
        host.LogFile().KeepCurrentName = true;
        servicelog::OpenNewFile(&host.LogFile(), nullptr);
    }
    void TearDown() override { ui::SetHostFolder(""); }

    std::string Main() const { return testsupport::ReadFile(mainFile); }
    std::string Help() const { return testsupport::ReadFile(helpFile); }

    // Saves the clear connection string through a record of the given form.
    void Save(const std::string& clear, bool ciphered) {
        TDataSetCfg cfg(ciphered);
        cfg.Data->Connstr = ciphered ? TEncrypt::Crypt(clear) : clear;
        cfg.SaveConfig();
    }

    bool OnlyFailureBoxes(size_t count) const {
        if (boxes.Boxes().size() != count) return false;
        for (const auto& box : boxes.Boxes())
            if (!box.text.starts_with(kBoxText) || box.caption != "系统提示" || box.buttons != ui::Buttons::Ok) return false;
        return true;
    }

    testsupport::TempDir dir;
    testsupport::MessageRecorder boxes;
    fs::path mainFile = dir / "DSDataSet.ini";
    fs::path helpFile = dir / "help" / "DSDataSetS.ini";
    // Only its logger is used; the connection is never opened.
    testsupport::TempDir logs;
    testsupport::TestHost host{""};
    testsupport::LogFileReader logFile{logs / "logs" / "Orvane.log"};
};

}  // namespace

TEST_F(DataSetCfgTest, NoFilesGiveTheDefaults) {
    fs::remove(dir / "help");
    for (bool ciphered : {false, true}) {
        TDataSetCfg cfg(ciphered);
        const TDataSetType& d = *cfg.Data;
        EXPECT_EQ(d.Connstr, "");
        EXPECT_EQ(d.SendTable + d.Busintable + d.Dicttable, "");
        EXPECT_EQ(d.EmptyScan, 60);
        EXPECT_EQ(d.StartHour + d.StartSecond + d.EndSecond, 0);
        EXPECT_EQ(d.EndHour, 24);
        EXPECT_EQ(d.Improtkey, "1003,1013");
        EXPECT_EQ(d.MustKeyno, "1003,1013");
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataSetCfgTest, ConnectionStringIsSplitAtUserIdAndStoredScrambled) {
    struct Case {
        std::string clear;
        std::string head;  // what DSDataSet.ini keeps, unscrambled
    } cases[] = {
        {"Provider=OraOLEDB.Oracle.1;Password=机密pw;User ID=scott;Data Source=orcl",
         "Provider=OraOLEDB.Oracle.1;Password=机密pw;"},
        {"Provider=MSDAORA.1;Data Source=orcl;Password=tiger", ""},
        {"User ID=sa;Password=x", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        for (bool ciphered : {false, true}) {
            SCOPED_TRACE(c.clear + (ciphered ? " ciphered" : " clear"));
            Save(c.clear, ciphered);
            const std::string tail = c.clear.substr(c.head.size());
            EXPECT_NE(Main().find("Connstr=" + TEncrypt::Crypt(c.head) + "\r\n"), std::string::npos);
            EXPECT_EQ(Help(), "[DSDataSetS]\r\nConnStrS=" + TEncrypt::Crypt(tail) + "\r\n");
            if (!c.clear.empty()) {
                EXPECT_EQ(Main().find("Password="), std::string::npos);
                EXPECT_EQ((Main() + Help()).find("User ID="), std::string::npos);
            }
            for (bool reading : {false, true}) {
                TDataSetCfg cfg(reading);
                EXPECT_EQ(cfg.Data->Connstr, reading ? TEncrypt::Crypt(c.clear) : c.clear);
            }
        }
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataSetCfgTest, OlderClearFileInGbkIsReadInBothFormsAndRewrittenSplit) {
    const std::string clear = "Provider=OraOLEDB.Oracle.1;User ID=直销;Password=密码;Data Source=orcl";
    const std::string older = "[DSDataSet]\r\nConnstr=" + gbk::FromUtf8(clear) + "\r\nSendTable=TSMSSEND\r\n";
    struct Case {
        const char* name;
        std::string help;  // a tail beside a clear string does not make it a split one
    } cases[] = {{"no help file", ""}, {"tail beside", "[DSDataSetS]\r\nConnStrS=" + TEncrypt::Crypt("junk") + "\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(mainFile, older);
        fs::remove(helpFile);
        if (!c.help.empty()) testsupport::WriteFile(helpFile, c.help);
        EXPECT_EQ(TDataSetCfg(false).Data->Connstr, clear);
        TDataSetCfg cfg(true);
        EXPECT_EQ(cfg.Data->Connstr, TEncrypt::Crypt(clear));
        cfg.SaveConfig();
        EXPECT_EQ(Main().find("User ID="), std::string::npos);
        EXPECT_NE(Main().find("Connstr=" + TEncrypt::Crypt("Provider=OraOLEDB.Oracle.1;") + "\r\n"), std::string::npos);
        EXPECT_EQ(Help(), "[DSDataSetS]\r\nConnStrS=" + TEncrypt::Crypt("User ID=直销;Password=密码;Data Source=orcl") + "\r\n");
        EXPECT_EQ(TDataSetCfg(false).Data->Connstr, clear);
        EXPECT_EQ(TDataSetCfg(false).Data->SendTable, "TSMSSEND");
    }
}

TEST_F(DataSetCfgTest, SaveRewritesTheSectionInKeyOrderAndKeepsOtherSections) {
    testsupport::WriteFile(mainFile, "[Before]\r\nA=1\r\n[dsdataset]\r\nUnknown=gone\r\nEmptyScan=abc\r\n"
                                     "StartHour=1.5\r\nEndHour=\r\nMustKeyno=9\r\nSendTable = " +
                                         gbk::FromUtf8("发送表") + " \r\n[After]\r\nB=2\r\n");
    TDataSetCfg cfg(false);
    EXPECT_EQ(cfg.Data->EmptyScan, 60);
    EXPECT_EQ(cfg.Data->StartHour, 0);
    EXPECT_EQ(cfg.Data->EndHour, 24);
    EXPECT_EQ(cfg.Data->MustKeyno, "1003,1013");
    EXPECT_EQ(cfg.Data->SendTable, "发送表");

    cfg.Data->Connstr = "Provider=MSDAORA.1;User ID=u";
    cfg.Data->EmptyScan = -5;
    cfg.Data->StartHour = 1;
    cfg.Data->StartSecond = 2;
    cfg.Data->EndHour = 3;
    cfg.Data->EndSecond = 4;
    cfg.Data->Busintable = "tbusinflag7_DBSet";
    cfg.Data->Dicttable = "字典";
    cfg.Data->Improtkey = "1003";
    cfg.SaveConfig();
    EXPECT_EQ(Main(), "[Before]\r\nA=1\r\n[After]\r\nB=2\r\n[DSDataSet]\r\nConnstr=" +
                          TEncrypt::Crypt("Provider=MSDAORA.1;") +
                          "\r\nEmptyScan=-5\r\nStartHour=1\r\nStartSecond=2\r\nEndHour=3\r\nEndSecond=4\r\n"
                          "SendTable=" + gbk::FromUtf8("发送表") + "\r\nBusintable=tbusinflag7_DBSet\r\n"
                          "Dicttable=" + gbk::FromUtf8("字典") + "\r\nMustKeyno=1003,1013\r\nImprotkey=1003\r\n");

    TDataSetType copy;
    copy.Assign(TDataSetCfg(false).Data.get());
    EXPECT_EQ(copy.Connstr, "Provider=MSDAORA.1;User ID=u");
    EXPECT_EQ(copy.EmptyScan + copy.StartHour + copy.StartSecond + copy.EndHour + copy.EndSecond, -5 + 1 + 2 + 3 + 4);
    EXPECT_EQ(copy.SendTable + copy.Busintable + copy.Dicttable + copy.Improtkey, "发送表tbusinflag7_DBSet字典1003");
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Dicttable, "字典");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// An editor that saves UTF-8 may put a byte-order mark ahead of the section: the file
// still reads whole, in both forms of the string, and a save rewrites its one section.
TEST_F(DataSetCfgTest, AByteOrderMarkAheadOfTheSectionIsPassedOver) {
    const std::string clear = "Provider=OraOLEDB.Oracle.1;Password=pw;User ID=scott;Data Source=orcl";
    Save(clear, false);
    testsupport::WriteFile(mainFile, "\xEF\xBB\xBF" + Main() + "[Other]\r\nKeep=1\r\n");
    testsupport::WriteFile(helpFile, "\xEF\xBB\xBF" + Help());
    for (bool ciphered : {false, true}) {
        SCOPED_TRACE(ciphered ? "ciphered" : "clear");
        TDataSetCfg cfg(ciphered);
        EXPECT_EQ(cfg.Data->Connstr, ciphered ? TEncrypt::Crypt(clear) : clear);
        cfg.Data->SendTable = "tsmssend3_DBSet";
        cfg.SaveConfig();
        const std::string main = Main();
        EXPECT_EQ(main.find("\xEF\xBB\xBF"), std::string::npos);
        EXPECT_EQ(main.find("[DSDataSet]"), main.rfind("[DSDataSet]"));
        EXPECT_TRUE(main.starts_with("[Other]\r\nKeep=1\r\n[DSDataSet]\r\n")) << main;
        EXPECT_EQ(TDataSetCfg(false).Data->SendTable, "tsmssend3_DBSet");
        EXPECT_EQ(TDataSetCfg(false).Data->Connstr, clear);
        testsupport::WriteFile(mainFile, "\xEF\xBB\xBF" + main);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataSetCfgTest, RandomConnectionStringsSurviveASaveAndALoad) {
    std::mt19937 rng(1106);
    for (int i = 0; i < 300; ++i) {
        const std::string clear = configtest::RandomConnectionString(rng);
        const bool ciphered = i % 2;
        Save(clear, ciphered);
        ASSERT_TRUE(boxes.Boxes().empty()) << clear << ": " << boxes.Boxes()[0].text;
        EXPECT_EQ(TDataSetCfg(!ciphered).Data->Connstr, ciphered ? clear : TEncrypt::Crypt(clear)) << clear;
    }
}

TEST_F(DataSetCfgTest, AStringThatCannotBeStoredLeavesBothFiles) {
    Save("Provider=A;User ID=kept", false);
    const std::string main = Main(), help = Help();
    // A zero byte, and the one lead character whose scrambled first byte is a blank.
    for (const auto& clear : {std::string("Provider=A;\0;User ID=u", 22), configtest::Utf8(0x05B0) + "Provider=B;User ID=u"}) {
        boxes.Clear();
        Save(clear, false);
        EXPECT_TRUE(OnlyFailureBoxes(1));
        EXPECT_EQ(Main(), main);
        EXPECT_EQ(Help(), help);
    }
}

TEST_F(DataSetCfgTest, MissingHelpFolderShowsTheBoxAndKeepsTheMainFile) {
    Save("Provider=A;User ID=kept", false);
    const std::string main = Main();
    fs::remove_all(dir / "help");
    TDataSetCfg cfg(false);
    boxes.Clear();   // the missing tail's report
    cfg.Data->Connstr = "Provider=B;User ID=new";
    cfg.SaveConfig();
    EXPECT_TRUE(OnlyFailureBoxes(1));
    EXPECT_EQ(Main(), main);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The scrambled head alone is no connection string: the window says what is missing, the
// record holds none, and later saves keep the head (and leave the tail's place alone) so
// that the string reads again once the tail is back. Only a new string replaces it.
TEST_F(DataSetCfgTest, AHeadWithoutItsTailIsReportedAndKeptBySaves) {
    const std::string clear = "Provider=OraOLEDB.Oracle.1;Password=机密;User ID=scott;Data Source=orcl";
    struct Case {
        const char* name;
        std::function<void()> loseTail;
    } cases[] = {
        {"no help folder", [&] { fs::remove_all(dir / "help"); }},
        {"no help file", [&] { fs::remove(helpFile); }},
        {"empty help file", [&] { testsupport::WriteFile(helpFile, ""); }},
        {"empty tail", [&] { testsupport::WriteFile(helpFile, "[DSDataSetS]\r\nConnStrS=\r\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(dir / "help");
        Save(clear, false);
        const std::string storedHead = "Connstr=" + TEncrypt::Crypt("Provider=OraOLEDB.Oracle.1;Password=机密;") + "\r\n";
        ASSERT_NE(Main().find(storedHead), std::string::npos);
        c.loseTail();
        const std::string help = Help();
        const bool helpFolder = fs::exists(dir / "help");
        logFile.TakeLines();
        boxes.Clear();
        for (bool ciphered : {false, true}) {
            TDataSetCfg cfg(ciphered, &host.Log());
            EXPECT_EQ(cfg.Data->Connstr, "");
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].caption, "提示");
            EXPECT_EQ(boxes.Boxes()[0].text, kIncomplete);
            EXPECT_EQ(logFile.TakeLines(), std::vector<std::string>{kIncomplete});
            boxes.Clear();

            cfg.Data->SendTable = "tsmssend3_DBSet";
            cfg.SaveConfig();
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_NE(Main().find(storedHead), std::string::npos) << Main();
            EXPECT_NE(Main().find("SendTable=tsmssend3_DBSet\r\n"), std::string::npos);
            EXPECT_EQ(Help(), help);
            EXPECT_EQ(fs::exists(dir / "help"), helpFolder);
            boxes.Clear();
        }
        // With its tail back the string reads again.
        fs::create_directories(dir / "help");
        testsupport::WriteFile(helpFile, "[DSDataSetS]\r\nConnStrS=" + TEncrypt::Crypt("User ID=scott;Data Source=orcl") + "\r\n");
        EXPECT_EQ(TDataSetCfg(false).Data->Connstr, clear);
        EXPECT_TRUE(boxes.Boxes().empty());
    }

    // A new connection string set after the report is saved whole.
    fs::remove(helpFile);
    TDataSetCfg cfg(false, &host.Log());
    boxes.Clear();
    cfg.Data->Connstr = "Provider=SQLite;Data Source=/data/ds.db";
    cfg.SaveConfig();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(TDataSetCfg(false).Data->Connstr, "Provider=SQLite;Data Source=/data/ds.db");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Only a head that names a provider and a data source is a string in the clear; a head
// that does not, and has no tail, is an incomplete one.
TEST_F(DataSetCfgTest, AClearHeadNamesAProviderAndADataSource) {
    struct Case {
        std::string head;
        bool clear;
    } cases[] = {
        {"Provider=SQLite;Data Source=/srv/直销/ds.db", true},
        {"provider=MSDAORA.1;DATA SOURCE=orcl;User ID=u;Password=p", true},
        {"Data Source=orcl;Provider=OraOLEDB.Oracle.1", true},
        {"Provider=MSDAORA.1;User ID=u;Password=p", false},
        {"Data Source=orcl;User ID=u", false},
        {TEncrypt::Crypt("Provider=SQLite;Data Source=x;"), false},
    };
    fs::remove(helpFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        testsupport::WriteFile(mainFile, "[DSDataSet]\r\nConnstr=" + gbk::FromUtf8(c.head) + "\r\n");
        boxes.Clear();
        EXPECT_EQ(TDataSetCfg(false).Data->Connstr, c.clear ? c.head : "");
        EXPECT_EQ(boxes.Boxes().size(), c.clear ? 0u : 1u);
    }
}

TEST_F(DataSetCfgTest, ReadOnlyFileOrFolderRefusesTheSaveAndKeepsBothFiles) {
    Save("Provider=A;User ID=kept", false);
    fs::permissions(mainFile, fs::perms::all);
    fs::permissions(helpFile, fs::perms::all);
    const std::string main = Main(), help = Help();
    struct Case {
        fs::path path;
        fs::perms readOnly;
    } cases[] = {
        {mainFile, fs::perms::owner_read | fs::perms::others_read},
        {helpFile, fs::perms::owner_read | fs::perms::others_read},
        {dir / "help", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const fs::perms before = fs::status(c.path).permissions();
        fs::permissions(c.path, c.readOnly);
        RUN_UNPRIVILEGED([&] {
            Save("Provider=B;User ID=new", false);
            return OnlyFailureBoxes(1) && Main() == main && Help() == help;
        });
        fs::permissions(c.path, before);
    }
}

TEST_F(DataSetCfgTest, UnreadableFileShowsTheBoxAndKeepsTheConstructionValues) {
    testsupport::WriteFile(mainFile, "[DSDataSet]\r\nEmptyScan=5\r\nSendTable=t\r\n");
    for (const fs::path& unreadable : {mainFile, helpFile}) {
        SCOPED_TRACE(unreadable.string());
        testsupport::WriteFile(helpFile, "[DSDataSetS]\r\nConnStrS=x\r\n");
        fs::permissions(mainFile, fs::perms::owner_read | fs::perms::others_read);
        fs::permissions(unreadable, fs::perms::owner_read);
        RUN_UNPRIVILEGED([&] {
            TDataSetCfg cfg(false);
            return OnlyFailureBoxes(1) && cfg.Data->EmptyScan == 0 && cfg.Data->SendTable.empty() &&
                   cfg.Data->Connstr.empty() && cfg.Data->Improtkey.empty();
        });
    }
}
