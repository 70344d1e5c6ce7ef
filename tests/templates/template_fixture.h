// A platform database with the template tables on each engine, the host's records over
// it, a host window, and the template window opened over that window.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/engines.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "templates/task_tree_node.h"
#include "templates/velto_task_form.h"

namespace templatetest {

// Column and value pairs of one row; an empty value is stored as null.
using Row = std::vector<std::pair<std::string, db::Value>>;

class TemplateWindowTest : public dbtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether the platform database starts with the demo data instead of empty tables.
    virtual bool WithDemoData() const { return false; }

    db::Connection& Platform() { return host->Connection(); }
    void Insert(const std::string& table, const Row& row);
    // A master template row ("DS") and a sub-template row with the given columns on top
    // of plain defaults.
    void InsertMaster(int smsid, const std::string& describe, const Row& more = {});
    void InsertSubTemplate(int smsid, const std::string& type, const std::string& name, const Row& more = {});

    // The window, built over the host window.
    TfrmVeltoTask& Open();
    // The tree node whose text is that, depth first; fails the test when there is none.
    TaskTreeNode* Node(const std::string& text);
    void Select(const std::string& text);
    // What the log file holds (converted from GBK).
    std::string LogFileText() const;
    // The first column of the statement's first row as text; "(no row)" when it has none.
    std::string Column(const std::string& sql);
    // The texts of the boxes shown so far, in order.
    std::vector<std::string> BoxTexts() const;

    testsupport::TempDir logDir;
    std::unique_ptr<testsupport::TestHost> host;
    QWidget hostWindow;
    testsupport::MessageRecorder boxes;
    std::unique_ptr<TfrmVeltoTask> window;
};

}  // namespace templatetest
