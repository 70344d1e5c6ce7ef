// The README's demo as a new user runs it, on each engine for the platform database: in a
// host folder whose path holds Chinese characters, the host writes DSDataSet.ini as the
// library reads it and the engine makes messages; the configuration window then saves
// without an edit and keeps the demo's rows.
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "db/engines.h"
#include "shared/config/data_set_cfg.h"
#include "shared/text/gbk.h"
#include "support/host_program.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/host_folder.h"
#include "windows/synonym_window.h"

namespace {

namespace fs = std::filesystem;

class HostDemo : public dbtest::EngineTest {
protected:
    void TearDown() override { ui::SetHostFolder(""); }

    testsupport::ProgramRun Host(const std::vector<std::string>& command) {
        std::vector<std::string> arguments = {"--host-dir", folder.string()};
        if (OnPostgres()) arguments.insert(arguments.end(), {"--db", ConnectionString()});
        arguments.insert(arguments.end(), command.begin(), command.end());
        return testsupport::RunProgram(VELTO_HOST_PROGRAM, arguments);
    }
    // The platform database the host made.
    std::string PlatformDatabase() const {
        return OnPostgres() ? ConnectionString() : "Provider=SQLite;Data Source=" + (folder / "platform.db").string();
    }
    bool OnPostgres() const { return EngineName() == "PostgreSQL"; }

    // Opens the configuration window on the platform database, saves without an edit and
    // returns the boxes it showed as "caption|text".
    std::vector<std::string> SaveTheConfigurationWindow(testsupport::TestHost& host) {
        boxes.Clear();
        windows::TfrmSynonymCfg window(nullptr, host.Context());
        window.btnSetSynonym->click();
        std::vector<std::string> shown;
        for (const ui::MessageRequest& box : boxes.Boxes()) shown.push_back(box.caption + "|" + box.text);
        return shown;
    }

    static std::vector<std::string> SynonymRows(db::Connection& connection) {
        std::vector<std::string> rows;
        const db::Rows stored = connection.Select("select l_serialno, c_synonym_name, c_type from tsms_synonym order by l_serialno");
        for (size_t i = 0; i < stored.Count(); ++i)
            rows.push_back(stored.Row(i)[0].AsString() + "|" + stored.Row(i)[1].AsString() + "|" + stored.Row(i)[2].AsString());
        return rows;
    }

    testsupport::TempDir temp;
    const fs::path folder = temp / "演示" / "宿主";
    testsupport::MessageRecorder boxes;
};

TEST_P(HostDemo, RunsInAFolderWithChineseCharacters) {
    for (const char* command : {"create-demo", "create-ds-demo"}) {
        const testsupport::ProgramRun run = Host({command});
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const testsupport::ProgramRun run = Host({"--seconds", "3", "--interval", "1", "run"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(run.output, counts, std::regex("\\nrecords=([0-9]+) sms=([0-9]+) wechat=[0-9]+\\n?$")))
        << run.output;
    EXPECT_GT(std::stoi(counts[1]), 0) << run.output;
    EXPECT_GT(std::stoi(counts[2]), 0) << run.output;

    // The split form, the path in GBK behind the scrambling, as the window writes it.
    const std::string clear = "Provider=SQLite;Data Source=" + (folder / "directsales.db").string();
    EXPECT_EQ(testsupport::ReadFile(folder / "DSDataSet.ini").find("Provider="), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "help" / "DSDataSetS.ini"));
    ui::SetHostFolder(folder.string());
    EXPECT_EQ(TDataSetCfg(false).Data->Connstr, clear);
    EXPECT_EQ(TDataSetCfg(false).Data->SendTable, "tsmssend1_DBSet");

    // The older form, the whole string in the clear, still loads in another host folder.
    const fs::path older = temp / "旧宿主";
    fs::create_directories(older);
    testsupport::WriteFile(older / "DSDataSet.ini", "[DSDataSet]\r\nConnstr=" + gbk::FromUtf8(clear) + "\r\n");
    ui::SetHostFolder(older.string());
    EXPECT_EQ(TDataSetCfg(false).Data->Connstr, clear);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The demo's set-up gives the configuration file its help folder, so the window's first
// save succeeds; after the direct-sales demo the mixed rows survive saves without an edit.
TEST_P(HostDemo, TheConfigurationWindowSavesTheDemoAsItIs) {
    ASSERT_EQ(Host({"create-demo"}).status, 0);
    EXPECT_TRUE(fs::is_directory(folder / "help"));
    ui::SetHostFolder(folder.string());
    testsupport::TestHost host(PlatformDatabase());
    EXPECT_EQ(SaveTheConfigurationWindow(host), std::vector<std::string>{"提示|保存成功!"});
    EXPECT_TRUE(fs::exists(folder / "help" / "DSDataSetS.ini"));

    const testsupport::ProgramRun dsDemo = Host({"create-ds-demo"});
    ASSERT_EQ(dsDemo.status, 0) << dsDemo.output;
    const std::vector<std::string> demoRows = {"1|TBUSINFLAG|1", "2|tsmssend1_DBSet|3", "3|TDICTIONARY|1"};
    ASSERT_EQ(SynonymRows(host.Connection()), demoRows);
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        EXPECT_EQ(SaveTheConfigurationWindow(host), std::vector<std::string>{"提示|保存成功!"});
        EXPECT_EQ(SynonymRows(host.Connection()), demoRows);
    }
    EXPECT_EQ(TDataSetCfg(false).Data->Connstr, "Provider=SQLite;Data Source=" + (folder / "directsales.db").string());
}

INSTANTIATE_ON_ENGINES(HostDemo);

}  // namespace
