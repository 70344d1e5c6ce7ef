/*
 * Builds the surroundings that the template window tests run in and gives them short ways to seed
 * tables and read results back. SetUp makes a host on the engine's connection, creates the
 * platform tables and registers a host window; the insert helpers then write through the same
 * connection that Column reads. Open puts a new window into the shared window member, and Node and
 * Select walk its tree, so they need Open first. BoxTexts and LogFileText report what the user and
 * the log were told.
 */
#include "template_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "db/insert_sql.h"
#include "schema/platform_schema.h"
#include "shared/log/service_log_file.h"
#include "shared/text/gbk.h"
#include "ui/application_window.h"

namespace templatetest {

void TemplateWindowTest::SetUp() {
    EngineTest::SetUp();
    // A skip in the base SetUp only marks the test, so this returns before a host exists; TearDown
    // has to allow for a null host.
    if (IsSkipped()) return;
    host = std::make_unique<testsupport::TestHost>(ConnectionString());
    host->LogFile().Dir = logDir.str();
    host->LogFile().KeepCurrentName = true;
    servicelog::OpenNewFile(&host->LogFile(), nullptr);
    schema::RegisterPackages();
    schema::CreatePlatformDatabase(Platform(), WithDemoData());
    hostWindow.resize(400, 300);
    ui::SetApplicationWindow(&hostWindow);
}

void TemplateWindowTest::TearDown() {
    // The window goes first, while the host whose context it was given and the registered host
    // window are both still there.
    window.reset();
    ui::SetApplicationWindow(nullptr);
    if (host && host->LogFile().Handle >= 0) ::close(host->LogFile().Handle);
}

void TemplateWindowTest::Insert(const std::string& table, const Row& row) {
    db::Params params;
    for (const auto& [column, value] : row) params.push_back({column, value});
    Platform().Execute(db::InsertValuesSql(table, params), params);
}

namespace {
// Later columns replace earlier ones of the same name.
Row Merged(Row base, const Row& more) {
    for (const auto& [column, value] : more) {
        bool replaced = false;
        // With base c_isuse "1" and more c_isuse "0" the result has one c_isuse holding "0"; an
        // unknown name is appended. Names are compared with case, so "C_ISUSE" would become a
        // second column.
        for (auto& [c, v] : base)
            if (c == column) v = value, replaced = true;
        if (!replaced) base.emplace_back(column, value);
    }
    return base;
}
}  // namespace

void TemplateWindowTest::InsertMaster(int smsid, const std::string& describe, const Row& more) {
    Insert("tsms_task", Merged({{"l_smsid", smsid}, {"c_taskcode", "DS"}, {"c_describe", describe},
                                {"c_mastertaskcode", "DS"}, {"c_isuse", "1"}},
                               more));
}

void TemplateWindowTest::InsertSubTemplate(int smsid, const std::string& type, const std::string& name,
                                           const Row& more) {
    Insert("tsms_taskds", Merged({{"l_smsid", smsid}, {"c_type", type}, {"c_taskname", name}, {"c_isuse", "1"},
                                  {"l_limmitdate", 0}, {"l_limmittimes", 0}, {"l_limmittimee", 1439},
                                  {"l_smsidmain", smsid}, {"c_ismaster", "1"}, {"c_mediatype", "0,"}},
                                 more));
}

TfrmVeltoTask& TemplateWindowTest::Open() {
    // One window at a time, as the export shows them: the editor registry is the library's.
    window.reset();
    window = std::make_unique<TfrmVeltoTask>(nullptr, host->Context());
    return *window;
}

TaskTreeNode* TemplateWindowTest::Node(const std::string& text) {
    // The whole text must match, so "apply" does not find "other apply"; of several equal texts
    // the first one visited wins.
    QTreeWidgetItemIterator it(window->tvVeltoTask);
    for (; *it; ++it)
        if ((*it)->text(0).toStdString() == text) return TaskTreeNode::Of(*it);
    ADD_FAILURE() << "no node " << text;
    return nullptr;
}

void TemplateWindowTest::Select(const std::string& text) {
    // Node has already recorded the failure, so an unknown text just leaves the selection as it
    // was.
    if (TaskTreeNode* node = Node(text)) window->tvVeltoTask->setCurrentItem(node);
}

std::string TemplateWindowTest::LogFileText() const {
    std::string text;
    // directory_iterator promises no order, so the order of messages means something only within
    // one log file.
    for (const auto& entry : std::filesystem::directory_iterator(logDir.path()))
        text += gbk::ToUtf8(testsupport::ReadFile(entry.path()));
    return text;
}

std::string TemplateWindowTest::Column(const std::string& sql) {
    const db::Rows rows = Platform().Select(sql);
    return rows.Count() ? rows.Row(0)[0].AsString() : "(no row)";
}

std::vector<std::string> TemplateWindowTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const ui::MessageRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace templatetest
