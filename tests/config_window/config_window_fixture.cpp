#include "config_window/config_window_fixture.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <unistd.h>

#include "schema/platform_schema.h"
#include "shared/log/service_log_file.h"
#include "support/ui_driver.h"
#include "ui/data_grid.h"
#include "ui/host_folder.h"

namespace configtest {

void ConfigWindowTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    host = std::make_unique<testsupport::TestHost>(ConnectionString());
    host->LogFile().Dir = (temp / "logs").string();
    host->LogFile().KeepCurrentName = true;
    servicelog::OpenNewFile(&host->LogFile(), nullptr);
    schema::RegisterPackages();
    schema::CreatePlatformDatabase(cs(), false);
    SetSmsParameter("SegmentDBPwd", "0");
    // The host program's folder, with the help folder that the configuration file's second
    // part lives in.
    std::filesystem::create_directories(temp / "help");
    ui::SetHostFolder(temp.str());
}

void ConfigWindowTest::TearDown() {
    ui::SetHostFolder({});
    if (host && host->LogFile().Handle >= 0) ::close(host->LogFile().Handle);
    host.reset();
}

std::unique_ptr<windows::TfrmSynonymCfg> ConfigWindowTest::Open() {
    auto window = std::make_unique<windows::TfrmSynonymCfg>(nullptr, context());
    window->show();
    QApplication::processEvents();
    return window;
}

std::vector<std::string> ConfigWindowTest::StoredRows() {
    std::vector<std::string> rows;
    const db::Rows stored = cs().Select("select l_serialno, c_synonym_name, c_type from tsms_synonym order by l_serialno");
    for (size_t i = 0; i < stored.Count(); ++i)
        rows.push_back(stored.Row(i)[0].AsString() + "|" + stored.Row(i)[1].AsString() + "|" + stored.Row(i)[2].AsString());
    return rows;
}

std::vector<std::string> ConfigWindowTest::GridRows(const windows::TfrmSynonymCfg& window) {
    std::vector<std::string> rows;
    const ui::DataGrid& grid = *window.gridSynonym;
    for (int r = 0; r < grid.RecordCount(); ++r)
        rows.push_back(grid.FieldValue(r, "L_SERIALNO") + "|" + grid.FieldValue(r, "C_SYNONYM_NAME") + "|" +
                       grid.FieldValue(r, "C_TYPE") + "|" + grid.FieldValue(r, "C_DESCRIBE"));
    return rows;
}

void ConfigWindowTest::ClickRow(windows::TfrmSynonymCfg& window, int row) {
    QTableView* view = window.gridSynonym->View();
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    testsupport::Click(view->viewport(), cell.center());
}

void ConfigWindowTest::SetSmsParameter(const std::string& item, const std::string& value) {
    cs().Execute("delete from tsms_parameter where c_item = :item", {{"item", item}});
    cs().Execute("insert into tsms_parameter (c_item, c_value) values (:item, :value)", {{"item", item}, {"value", value}});
}

std::vector<std::string> ConfigWindowTest::TakeBoxes() {
    std::vector<std::string> shown;
    for (const ui::MessageRequest& box : boxes.Boxes()) shown.push_back(box.caption + "|" + box.text);
    boxes.Clear();
    return shown;
}

std::vector<std::string> ConfigWindowTest::FileLines() {
    return logFile_.TakeLines();
}

std::vector<std::string> ConfigWindowTest::ShownLines() {
    return testsupport::TakeLogLines(*host);
}

void ConfigWindowTest::WhenModalWidget(const std::function<bool(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !act(modal)) {
            ADD_FAILURE() << "the expected window is not shown modally";
            if (modal) modal->close();
            return;
        }
        if (modal->isVisible()) {
            ADD_FAILURE() << "the modal window stayed open";
            modal->close();
        }
    });
}

}  // namespace configtest
