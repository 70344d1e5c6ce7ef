// The installation's files in the host folder: the query window's grid layouts name fields
// that its two procedures really return, and an operator's own layout file is kept.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/stored_proc.h"
#include "schema/platform_schema.h"
#include "support/host_program.h"
#include "support/temp_dir.h"
#include "ui/host_folder.h"
#include "windows/grid_cfg.h"

namespace {

class InstalledFiles : public ::testing::Test {
protected:
    testsupport::ProgramRun Host(const std::string& command) {
        return testsupport::RunProgram(VELTO_HOST_PROGRAM, {"--host-dir", dir.str(), command});
    }

    testsupport::TempDir dir;
};

db::Rows Open(db::Connection& connection, const std::string& procedure) {
    db::StoredProc proc(&connection);
    proc.SetProcedureName(procedure);
    proc.CreateParameter("p_where", db::ParamType::String, db::ParamDirection::Input, 4000, "");
    proc.Open();
    return proc.AllRows();
}

TEST_F(InstalledFiles, GridLayoutsNameTheFieldsOfTheQueryProcedures) {
    for (const char* command : {"create-demo", "create-ds-demo"}) {
        const testsupport::ProgramRun run = Host(command);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    schema::RegisterPackages();
    db::Connection connection("Provider=SQLite;Data Source=" + (dir / "platform.db").string());
    const struct {
        const char* gridKey;
        const char* procedure;
    } grids[] = {{"DsData", "pkg_sms_ds.get_veltodata"}, {"DsSendSms", "pkg_sms_ds.get_dssenddata"}};

    ui::SetHostFolder(dir.str());
    windows::TGridCfg layouts("DsGridConfig.xml");
    for (const auto& grid : grids) {
        SCOPED_TRACE(grid.gridKey);
        const db::Rows rows = Open(connection, grid.procedure);
        windows::TcolumnCollection columns = layouts.GetColumns(grid.gridKey);
        ASSERT_GT(columns.Count(), 0);
        for (int i = 0; i < columns.Count(); ++i) {
            const std::string& id = columns.GetColumnItem(i).Id;
            EXPECT_GE(rows.ColumnIndex(id), 0) << id;
            EXPECT_EQ(columns.GetColumnItem(i).OrderNum, i + 1) << id;
        }
    }
    ui::SetHostFolder("");
}

TEST_F(InstalledFiles, AnOperatorsLayoutFileIsKept) {
    testsupport::WriteFile(dir / "DsGridConfig.xml", "<DBGRIDS/>");
    const testsupport::ProgramRun run = Host("create-demo");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(testsupport::ReadFile(dir / "DsGridConfig.xml"), "<DBGRIDS/>");
    EXPECT_EQ(run.output.find("DsGridConfig.xml"), std::string::npos) << run.output;
}

}  // namespace
