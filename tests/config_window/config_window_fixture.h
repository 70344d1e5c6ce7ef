// A platform database on one engine with its three tsms_synonym rows, a host whose logger
// writes to a folder of the test, that folder as the host program's folder (where the
// configuration file lives), and every message box answered and recorded.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/engines.h"
#include "support/log_file_reader.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "windows/synonym_window.h"

class QWidget;

namespace configtest {

class ConfigWindowTest : public dbtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    bool OnPostgres() const { return EngineName() == "PostgreSQL"; }

    // Builds the window over the host and shows it (not modally), as the operator sees it.
    std::unique_ptr<windows::TfrmSynonymCfg> Open();

    // tsms_synonym as "serial|name|type", by serial number; null reads as "".
    std::vector<std::string> StoredRows();
    // The grid as "serial|name|type|label", top to bottom.
    static std::vector<std::string> GridRows(const windows::TfrmSynonymCfg& window);
    // A click on the grid's row, as the operator moves to it.
    static void ClickRow(windows::TfrmSynonymCfg& window, int row);

    void SetSmsParameter(const std::string& item, const std::string& value);
    // The boxes shown so far as "caption|text"; emptied.
    std::vector<std::string> TakeBoxes();
    // Lines written to the log file since the last call, without stamps.
    std::vector<std::string> FileLines();
    // Lines queued for display, without stamps.
    std::vector<std::string> ShownLines();

    // Runs act on the first modal window of type W once it shows, and fails the test when
    // none shows or it stays open.
    template <class W>
    static void WhenModal(const std::function<void(W&)>& act);
    // The same for any modal window; act returns false when it is not the one expected.
    static void WhenModalWidget(const std::function<bool(QWidget*)>& act);

    db::Connection& cs() { return host->Connection(); }
    THostContext* context() { return host->Context(); }
    std::filesystem::path ConfigFile() const { return temp / "DSDataSet.ini"; }

    testsupport::TempDir temp;
    std::unique_ptr<testsupport::TestHost> host;
    testsupport::MessageRecorder boxes;

private:
    testsupport::LogFileReader logFile_{temp / "logs" / "Orvane.log"};
};

template <class W>
void ConfigWindowTest::WhenModal(const std::function<void(W&)>& act) {
    WhenModalWidget([act](QWidget* modal) {
        auto* window = qobject_cast<W*>(modal);
        if (!window) return false;
        act(*window);
        return true;
    });
}

}  // namespace configtest
