#include <gtest/gtest.h>

#include <filesystem>

#include "shared/config/ini_file.h"
#include "shared/text/gbk.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    IniFile Loaded(const std::string& content) {
        testsupport::WriteFile(path, content);
        IniFile ini(path.string());
        ini.Load();
        return ini;
    }

    testsupport::TempDir dir;
    fs::path path = dir / "settings.ini";
};

}  // namespace

TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndValuesAreTrimmedOfBlanksAndTabs) {
    IniFile ini = Loaded("[Main]\r\n  Name \t=\t spaced value \r\nEmpty=\r\n; Hidden=comment\r\n"
                         "[main]\r\nName=second section\r\n[Other]\nLfOnly=yes\n");
    EXPECT_EQ(ini.ReadBytes("MAIN", "name", "default"), "spaced value");
    EXPECT_EQ(ini.ReadBytes("main", "EMPTY", "default"), "");
    EXPECT_EQ(ini.ReadBytes("main", "Hidden", "default"), "default");
    EXPECT_EQ(ini.ReadBytes("Main", "Missing", "default"), "default");
    EXPECT_EQ(ini.ReadBytes("other", "lfonly", ""), "yes");
    EXPECT_EQ(ini.ReadBytes("Nowhere", "Name", "default"), "default");
}

TEST_F(IniFileTest, IntegersAreWholeDecimalNumbersOrTheDefault) {
    struct Case {
        const char* stored;
        int32_t expected;
    } cases[] = {
        {"12", 12}, {"-3", -3}, {"+4", 4}, {" 7 ", 7}, {"2147483647", 2147483647},
        {"2147483648", -1}, {"1.5", -1}, {"abc", -1}, {"", -1}, {"0x10", -1}, {"12a", -1}, {"- 1", -1},
    };
    for (const auto& c : cases) {
        IniFile ini = Loaded(std::string("[S]\r\nN=") + c.stored + "\r\n");
        EXPECT_EQ(ini.ReadInteger("S", "N", -1), c.expected) << c.stored;
    }
    EXPECT_EQ(Loaded("").ReadInteger("S", "N", 60), 60);
}

TEST_F(IniFileTest, TextIsGbkInTheFileAndBytesStayBytes) {
    IniFile ini(path.string());
    ini.WriteString("S", "Text", "直销表");
    ini.WriteBytes("S", "Raw", "\xF6\x80\xFF");
    EXPECT_EQ(ini.Bytes(), "[S]\r\nText=" + gbk::FromUtf8("直销表") + "\r\nRaw=\xF6\x80\xFF\r\n");
    testsupport::WriteFile(path, ini.Bytes());
    IniFile again(path.string());
    again.Load();
    EXPECT_EQ(again.ReadString("s", "text", ""), "直销表");
    EXPECT_EQ(again.ReadBytes("s", "raw", ""), "\xF6\x80\xFF");
    EXPECT_EQ(again.ReadString("s", "missing", "缺省"), "缺省");
}

TEST_F(IniFileTest, WritingKeepsEverythingElseAndErasingRemovesTheWholeSection) {
    IniFile ini = Loaded("; head comment\r\n[First]\r\nA=1\r\n\r\n[Target]\r\nOld=x\r\nKeep = y\r\n\r\n"
                         "[Last]\r\nZ=9\r\n[TARGET]\r\nDuplicate=1\r\n");
    ini.WriteBytes("first", "B", "2");
    ini.WriteBytes("First", "a", "one");
    ini.WriteBytes("New", "K", "v");
    EXPECT_EQ(ini.Bytes(),
              "; head comment\r\n[First]\r\na=one\r\nB=2\r\n\r\n[Target]\r\nOld=x\r\nKeep = y\r\n\r\n"
              "[Last]\r\nZ=9\r\n[TARGET]\r\nDuplicate=1\r\n[New]\r\nK=v\r\n");
    ini.EraseSection("target");
    ini.WriteBytes("Target", "Fresh", "1");
    EXPECT_EQ(ini.Bytes(), "; head comment\r\n[First]\r\na=one\r\nB=2\r\n\r\n[Last]\r\nZ=9\r\n[New]\r\nK=v\r\n"
                           "[Target]\r\nFresh=1\r\n");
}

TEST_F(IniFileTest, ValuesThatWouldBreakTheFileAreRefused) {
    IniFile ini(path.string());
    for (const auto& value : {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3)}) {
        EXPECT_THROW(ini.WriteBytes("S", "K", value), std::invalid_argument);
        EXPECT_FALSE(IniFile::ReadsBackUnchanged(value));
    }
    EXPECT_EQ(ini.Bytes(), "");
    for (const auto& value : {std::string(" a"), std::string("a\t")}) EXPECT_FALSE(IniFile::ReadsBackUnchanged(value));
    for (const auto& value : {std::string(""), std::string("a b"), std::string("=;[x]")}) {
        EXPECT_TRUE(IniFile::ReadsBackUnchanged(value));
        ini.WriteBytes("S", "K", value);
        testsupport::WriteFile(path, ini.Bytes());
        IniFile again(path.string());
        again.Load();
        EXPECT_EQ(again.ReadBytes("S", "K", "default"), value);
    }
}

TEST_F(IniFileTest, MissingFileOrFolderIsEmptyAndAnUnreadableFileIsAnError) {
    IniFile missing((dir / "no-folder" / "x.ini").string());
    EXPECT_NO_THROW(missing.Load());
    EXPECT_EQ(missing.Bytes(), "");

    testsupport::WriteFile(path, "[S]\r\nK=v\r\n");
    fs::permissions(path, fs::perms::owner_write);
    RUN_UNPRIVILEGED([this] {
        IniFile ini(path.string());
        try {
            ini.Load();
        } catch (const std::runtime_error& e) {
            return std::string(e.what()).find(path.string()) != std::string::npos && ini.Bytes().empty();
        }
        return false;
    });
}
