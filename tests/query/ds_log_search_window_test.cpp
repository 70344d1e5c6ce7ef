/*
 * Drives the direct-sales log query window against a platform database and checks what an operator
 * would see in its two grids, message boxes, layout file and log file. A search runs on two
 * workers, DataThread for the source records in the upper grid and SendThread for the generated
 * messages in the lower one, and the window's timer method takes their results over. Tests
 * therefore click, wait with Collect, which calls that timer method by hand, and then read the
 * grids. Message boxes gather in the fixture's boxes, so a test can also prove that nothing was
 * reported. Layout, synonyms and tables have to be changed before the window or query that is
 * meant to meet them.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "db/connection_string.h"
#include "query/query_fixture.h"
#include "schema/platform_schema.h"
#include "schema/synonym_table.h"
#include "support/ui_driver.h"
#include "support/unprivileged.h"
#include "ui/data_grid.h"
#include "velto/exports.h"
#include "windows/column_settings_dialog.h"
#include "windows/ds_log_search_date_edit.h"
#include "windows/ds_log_search_window.h"
#include "windows/grid_cfg.h"

using windows::TfrmDsLogSearch;
using windows::TSearchThread;

namespace {

// The window takes this as today, so its default range is 2019-02-28 to 2019-03-01 whatever the
// clock says. The scenario's dates are laid around exactly these two days.
const QDate kToday(2019, 3, 1);

// Adds the scenario and a layout file to the query fixture, plus helpers that turn grids and boxes
// into plain strings, so that one comparison covers order, count and content.
class DsLogSearchWindowTest : public querytest::QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be asked for here
        // before the database is touched.
        if (IsSkipped()) return;
        AddScenario();
        WriteGridLayout();
    }

    // The caller owns the window. Layout errors are reported while it opens, so a test that wants
    // another layout file must put it in place before this call.
    std::unique_ptr<TfrmDsLogSearch> Open() {
        auto window = std::make_unique<TfrmDsLogSearch>(nullptr, host->Context(), kToday);
        window->show();
        return window;
    }

    // Waits for the workers, then lets the timer collect them (and tick once more).
    static void Collect(TfrmDsLogSearch& window) {
        // The deadline keeps a stuck worker from hanging the run: after 20 seconds the loop gives
        // up and the check on IsSearching below reports it. The wait sleeps without running the
        // event loop, so tmSearch cannot tick in between.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A worker that does not exist counts as finished. After a double click on a record there
        // is only a SendThread.
        const auto running = [](const std::unique_ptr<TSearchThread>& t) { return t && t->State() == TSearchThread::kRunning; };
        while ((running(window.DataThread) || running(window.SendThread)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // This one tick takes over the results but leaves the running caption on the label. The
        // closing caption and the stop of the timer come with the next tick, which tests that need
        // it call themselves.
        window.tmSearchTimer();
        EXPECT_FALSE(window.IsSearching());
    }

    // One value per record from top to bottom, so comparing the result also checks the sort order
    // and the number of rows. An empty grid gives an empty list.
    static std::vector<std::string> Values(const ui::DataGrid& grid, const std::string& field) {
        std::vector<std::string> values;
        for (int r = 0; r < grid.RecordCount(); ++r) values.push_back(grid.FieldValue(r, field));
        return values;
    }

    // "field:title:width" per column in grid order, "-" before hidden ones.
    static std::vector<std::string> Columns(const ui::DataGrid& grid) {
        std::vector<std::string> columns;
        for (int i = 0; i < grid.ColumnCount(); ++i) {
            const ui::GridColumn c = grid.Column(i);
            // A hidden first column reads "-N_SERIAL:流水号:60", the same column when visible
            // "N_SERIAL:流水号:60".
            columns.push_back((c.Visible ? "" : "-") + c.FieldName + ":" + c.Title + ":" + std::to_string(c.Width));
        }
        return columns;
    }

    static int RowOf(const ui::DataGrid& grid, const std::string& serial) {
        for (int r = 0; r < grid.RecordCount(); ++r)
            if (grid.FieldValue(r, "n_serial") == serial) return r;
        // No such record. Callers check for this before they build a model index from the row.
        return -1;
    }

    // A window whose search of the source records stands inside its statement: the
    // interface table is mapped to a view whose rows never come.
    std::unique_ptr<TfrmDsLogSearch> OpenWithEndlessSearch() {
        // Both forms are a subquery that does not come back in the time of a test: PostgreSQL
        // sleeps for an hour, the other engine counts a recursion without an end condition.
        const std::string endless =
            OnPostgres() ? "(select count(*) from pg_sleep(3600))"
                         : "(with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n)";
        // A count is never below zero, so the view could yield no row even if the subquery ended.
        // Selecting t.* keeps the interface table's columns, so the window's statement still fits
        // the view.
        Platform().Execute(std::string("create view tsmssend_endless as select t.* from ") +
                           enginetest::kInterfaceTable + " t where " + endless + " < 0");
        // The synonym has to point to the view before the click, since the search reaches the
        // interface table through it.
        schema::SetSynonym(Platform(), schema::kInterfaceTableRow, "tsmssend_endless", "2");
        auto window = Open();
        window->btnSearchClick();
        // Gives the worker time to get into its statement. Without the pause a test could close
        // the window or search again before the query is really running.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return window;
    }

    // Joins caption and text, as in "提示|获取直销短信原始数据失败,...", so one prefix check covers both.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ui::MessageRequest& box : boxes.Boxes()) texts.push_back(box.caption + "|" + box.text);
        return texts;
    }
};

TEST_P(DsLogSearchWindowTest, OpensOnYesterdayAndTodayWithTheGridLayouts) {
    auto window = Open();
    EXPECT_EQ(window->windowTitle().toStdString(), "直销运行日志查询");
    EXPECT_EQ(window->cbbBeginDate->Date(), QDate(2019, 2, 28));
    EXPECT_EQ(window->cbbEndDate->Date(), kToday);
    EXPECT_EQ(window->cbbBeginDate->text(), "2019-02-28");
    // No status is chosen at first, which searches without a status condition, as the case with -1
    // in the search test shows.
    EXPECT_EQ(window->cbCanCreateSms->currentIndex(), -1);
    ASSERT_EQ(window->cbCanCreateSms->count(), 2);
    EXPECT_EQ(window->cbCanCreateSms->itemText(0).toStdString(), "1.生成短信");
    EXPECT_EQ(window->cbCanCreateSms->itemText(1).toStdString(), "2.未生成短信");
    EXPECT_EQ(window->gridDsData->RecordCount(), 0);
    EXPECT_EQ(window->gridDsSendSms->RecordCount(), 0);
    EXPECT_TRUE(window->lbMessage->text().isEmpty());
    EXPECT_FALSE(window->tmSearch.isActive());
    EXPECT_EQ(window->plLeft->width(), 177);

    // The layouts gained the identity columns and the message captions, in the file too.
    EXPECT_EQ(Columns(*window->gridDsData),
              (std::vector<std::string>{"N_SERIAL:流水号:60", "C_MOBILE:手机号码:110", "D_CREATEDATE:创建时间:140",
                                        "C_CREATESTATUS:生成状态:60", "C_IDENTITYNAME:证件类型:100",
                                        "VC_IDENTITYNO:证件号码:130"}));
    EXPECT_EQ(Columns(*window->gridDsSendSms),
              (std::vector<std::string>{"L_SERIALNO:发送序号:60", "N_SERIAL:流水号:60", "C_MOBILE:接收号码:110",
                                        "C_CONTENT:发送内容:300", "C_MEDIATYPE:消息类型:80"}));
    // Reads the file anew: WriteGridLayout gave this grid four columns, so a count of five proves
    // that the added message type column was saved and not just shown.
    EXPECT_EQ(windows::TGridCfg(LayoutFile()).GetColumns("DsSendSms").Count(), 5);
    // The streamed text is evaluated only when the check fails, that is when there is at least one
    // box, so index 0 exists whenever it is read.
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts()[0];
}

TEST_P(DsLogSearchWindowTest, ASearchListsTheRecordsOfTheDatesAndStatusWithTheirMessages) {
    struct Case {
        int status;
        std::vector<std::string> records;
        std::vector<std::string> statuses;   // as the operator reads them
    };
    // Serials 1 and 4 lie one second outside the two days, at 02-27 23:59:59 and 03-02 00:00:00,
    // so 2, 3, 5 and 6 remain. Of these 2 and 6 have a generated message (index 0), while 3 and 5
    // have none (index 1).
    const Case cases[] = {{-1, {"2", "3", "5", "6"}, {"已生成", "未生成", "未生成", "已生成"}},
                          {0, {"2", "6"}, {"已生成", "已生成"}},
                          {1, {"3", "5"}, {"未生成", "未生成"}}};
    auto window = Open();
    for (const Case& c : cases) {
        window->cbCanCreateSms->setCurrentIndex(c.status);
        window->btnSearchClick();
        ASSERT_TRUE(window->DataThread && window->SendThread);
        EXPECT_TRUE(window->tmSearch.isActive());
        // A second click while the search runs starts it anew.
        window->btnSearchClick();
        ASSERT_TRUE(window->DataThread && window->SendThread);

        Collect(*window);
        EXPECT_EQ(Values(*window->gridDsData, "n_serial"), c.records) << c.status;
        EXPECT_EQ(Values(*window->gridDsData, "c_createstatus"), c.statuses) << c.status;
        EXPECT_EQ(Values(*window->gridDsSendSms, "c_mediatype"), (std::vector<std::string>{"短信", "短信"}));
        EXPECT_EQ(window->gridDsData->FooterText(0).toStdString(), "共" + std::to_string(c.records.size()) + "条");
        // The status narrows only the upper grid. The messages of the two days are those of 2 and
        // 6 in each case, even when the upper grid lists 3 and 5.
        EXPECT_EQ(Values(*window->gridDsSendSms, "n_serial"), (std::vector<std::string>{"2", "6"}));
        EXPECT_EQ(window->gridDsSendSms->FooterText(0).toStdString(), "共2条");
        EXPECT_EQ(window->lbMessage->text().toStdString(), "正在执行查询操作！");
        EXPECT_EQ(window->lbMessage->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The second tick finds no worker left, so it changes the caption from red to green and
        // stops the timer. The next case can then see the timer start again.
        window->tmSearchTimer();
        EXPECT_EQ(window->lbMessage->text().toStdString(), "查询结束！");
        EXPECT_EQ(window->lbMessage->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        EXPECT_FALSE(window->tmSearch.isActive());
    }
    // The grid still shows the last case, records 3 and 5. Their identity types "0" and "5" are
    // turned into names through the dictionary table.
    EXPECT_EQ(Values(*window->gridDsData, "c_identityname"), (std::vector<std::string>{"身份证", "户口本"}));

    // Without dates every record and message comes.
    for (windows::TcxDateEdit* edit : {window->cbbBeginDate, window->cbbEndDate}) {
        // The Delete key empties the field, and an empty date drops its limit from the query. That
        // brings in serials 1 and 4, making six records and four messages.
        testsupport::PressKey(edit, Qt::Key_Delete);
        EXPECT_FALSE(edit->Date()) << edit->objectName().toStdString();
    }
    window->cbCanCreateSms->setCurrentIndex(-1);
    window->btnSearchClick();
    Collect(*window);
    EXPECT_EQ(window->gridDsData->RecordCount(), 6);
    EXPECT_EQ(window->gridDsSendSms->RecordCount(), 4);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(DsLogSearchWindowTest, ADoubleClickOnARecordListsItsMessagesAlone) {
    auto window = Open();
    QTableView* view = window->gridDsData->View();
    // Nothing to click on yet.
    window->gridDsDataDblClick();
    EXPECT_FALSE(window->IsSearching());

    window->btnSearchClick();
    // Nor while the search runs.
    window->gridDsDataDblClick();
    // Taken before Collect, which lets go of the worker. The pointer is only compared with null
    // afterwards and must not be followed.
    const TSearchThread* send = window->SendThread.get();
    Collect(*window);
    EXPECT_NE(send, nullptr);

    // The search lists 2, 3, 5 and 6, so this is the last row. It differs from the row that is
    // current by default, which shows that the clicked record is the one used.
    const int row = RowOf(*window->gridDsData, "6");
    ASSERT_GE(row, 0);
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // The events of a double click: press, release, double click, release.
    testsupport::Click(view->viewport(), cell.center());
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(cell.center()),
                       QPointF(view->viewport()->mapToGlobal(cell.center())), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // sendEvent delivers at once, so the worker started by the double click already exists when
    // the next checks look for it.
    QApplication::sendEvent(view->viewport(), &second);
    testsupport::ReleaseMouse(view->viewport(), cell.center());
    ASSERT_TRUE(window->SendThread);
    EXPECT_FALSE(window->DataThread);
    // The record's serial is the only condition. The dates and the status of the search form do
    // not take part in this query.
    EXPECT_EQ(window->SendThread->Where, " and n_serial = 6");
    Collect(*window);
    EXPECT_EQ(Values(*window->gridDsSendSms, "n_serial"), std::vector<std::string>{"6"});
    EXPECT_EQ(Values(*window->gridDsSendSms, "c_mobile"), std::vector<std::string>{"13800000006"});
    // The upper grid keeps its records.
    EXPECT_EQ(window->gridDsData->RecordCount(), 4);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(DsLogSearchWindowTest, TheTimerCollectsTheWorkersByItself) {
    auto window = Open();
    window->btnSearch->click();
    // Here the event loop runs while waiting, so tmSearch ticks by itself. It must both collect
    // the workers and reach the closing caption within 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->lbMessage->text() == QStringLiteral("查询结束！"); }, 20000));
    EXPECT_EQ(window->gridDsData->RecordCount(), 4);
    EXPECT_EQ(window->gridDsSendSms->RecordCount(), 2);
    window->gridDsData->View()->selectRow(1);
    testsupport::SavePicture(window.get(), "ds_log_search_window_" + EngineName());
}

TEST_P(DsLogSearchWindowTest, EvenRowsAreDrawnOnLightGreen) {
    auto window = Open();
    window->btnSearchClick();
    Collect(*window);
    for (ui::DataGrid* grid : {window->gridDsData, window->gridDsSendSms}) {
        QTableView* view = grid->View();
        // Selection and current cell are drawn over the row colour, so both are cleared before the
        // picture is taken.
        view->clearSelection();
        view->setCurrentIndex({});
        const QImage picture = view->viewport()->grab().toImage();
        const auto background = [&](int row) {
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            // One pixel in from the cell's corner lies on the background, clear of the cell's edge
            // and of its text.
            return QColor(picture.pixel(cell.left() + 1, cell.top() + 1));
        };
        // Rows are counted from zero here, so index 1 is the second row, an even one to the
        // operator. Both grids hold at least two rows after the search.
        EXPECT_EQ(background(1), QColor(224, 255, 224)) << grid->objectName().toStdString();
        EXPECT_NE(background(0), QColor(224, 255, 224)) << grid->objectName().toStdString();
    }
}

TEST_P(DsLogSearchWindowTest, AFailedQueryShowsItsMessageAndTheOtherGridStillFills) {
    auto window = Open();
    window->btnSearchClick();
    Collect(*window);
    ASSERT_EQ(window->gridDsData->RecordCount(), 4);

    // The synonym now names a table that does not exist, so the record query fails while the
    // message query, which reads another table, still works.
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, "tsmssend9_DBSet", "2");
    // Without a start date the message list grows by serial 1, which tells the new list 1, 2, 6
    // from the earlier 2, 6. Serial 4 stays out because the end date still holds.
    window->cbbBeginDate->Clear();
    window->btnSearchClick();
    Collect(*window);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const ui::MessageRequest box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, "提示");
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_TRUE(box.text.starts_with("获取直销短信原始数据失败,ORA-00942")) << box.text;
    EXPECT_NE(LogFileText().find(box.text), std::string::npos) << LogFileText();
    // The upper grid keeps what it showed; the lower one has the new list.
    EXPECT_EQ(window->gridDsData->RecordCount(), 4);
    EXPECT_EQ(Values(*window->gridDsSendSms, "n_serial"), (std::vector<std::string>{"1", "2", "6"}));

    // The message query fails too, after a search and after a double click.
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, enginetest::kInterfaceTable, "2");
    Platform().Execute("drop table tsms_dssendsms");
    boxes.Clear();
    window->btnSearchClick();
    Collect(*window);
    // The double click works on the current record, so a row has to be selected before the method
    // is called directly.
    window->gridDsData->View()->selectRow(0);
    window->gridDsDataDblClick();
    Collect(*window);
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].starts_with("提示|获取生成的直销短信数据失败,ORA-00942")) << texts[0];
    // A search and a double click word the same failure differently, so the box tells which of the
    // two queries failed.
    EXPECT_TRUE(texts[1].starts_with("提示|获取单条生成的直销短信数据失败,ORA-00942")) << texts[1];
    // The record query did succeed this time: 1, 2, 3, 5 and 6 without a start date. The lower
    // grid keeps the three messages of the last query that worked.
    EXPECT_EQ(window->gridDsData->RecordCount(), 5);
    EXPECT_EQ(window->gridDsSendSms->RecordCount(), 3);
    EXPECT_FALSE(window->IsSearching());
}

TEST_P(DsLogSearchWindowTest, AQueryThatCannotStartIsReportedAndStartsNothing) {
    auto window = Open();
    window->btnSearchClick();
    Collect(*window);
    // One more tick stops the timer, so that an inactive timer further down proves that the failed
    // start did not set it going.
    window->tmSearchTimer();
    ASSERT_FALSE(window->tmSearch.isActive());

    db::Connection* connection = host->Context()->DataModule->conn;
    // Takes the connection from under the open window. It is put back below, before the window and
    // the fixture end, because they still need it.
    host->Context()->DataModule->conn = nullptr;
    window->btnSearchClick();
    EXPECT_FALSE(window->IsSearching());
    EXPECT_FALSE(window->tmSearch.isActive());
    window->gridDsDataDblClick();
    EXPECT_FALSE(window->IsSearching());
    host->Context()->DataModule->conn = connection;

    // One box per action: the search reports the record query and does not go on to report the
    // message query as well.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"提示|获取直销短信原始数据失败,Missing Connection or ConnectionString",
                                                    "提示|获取单条生成的直销短信数据失败,Missing Connection or ConnectionString"}));
    EXPECT_NE(LogFileText().find("获取单条生成的直销短信数据失败,Missing Connection"), std::string::npos);
}

TEST_P(DsLogSearchWindowTest, ClosingWaitsForTheQueriesAndSavesTheWidths) {
    auto window = Open();
    window->gridDsData->View()->horizontalHeader()->resizeSection(0, 123);
    window->gridDsSendSms->View()->horizontalHeader()->resizeSection(3, 321);
    window->btnSearchClick();
    // The click just before may have left both workers running. close must end them and stop the
    // timer before it returns, and it must save the widths all the same.
    window->close();
    EXPECT_FALSE(window->IsSearching());
    EXPECT_FALSE(window->tmSearch.isActive());
    // Built after the close, so it reads what was written: N_SERIAL went from 60 to 123 and
    // C_CONTENT from 300 to 321.
    windows::TGridCfg cfg(LayoutFile());
    EXPECT_EQ(cfg.GetColumns("DsData").GetColumnItem(0).Width, 123);
    EXPECT_EQ(cfg.GetColumns("DsSendSms").GetColumnItem(3).Width, 321);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(DsLogSearchWindowTest, ClosingEndsARunningSearchAtOnce) {
    auto window = OpenWithEndlessSearch();
    // The clock starts only when the query is already running, so the pause in
    // OpenWithEndlessSearch does not count. Waiting for the query to finish would far exceed the
    // five seconds.
    const auto start = std::chrono::steady_clock::now();
    window->close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(window->IsSearching());
    // An ended search reports nothing.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(DsLogSearchWindowTest, ANewSearchEndsTheRunningOne) {
    auto window = OpenWithEndlessSearch();
    // Put back before the click, so the second search reads the real table. The first one is still
    // caught in the view and has to be ended by that click.
    schema::SetSynonym(Platform(), schema::kInterfaceTableRow, enginetest::kInterfaceTable, "2");
    window->btnSearchClick();
    Collect(*window);
    EXPECT_EQ(Values(*window->gridDsData, "n_serial"), (std::vector<std::string>{"2", "3", "5", "6"}));
    EXPECT_EQ(window->gridDsData->FooterText(0).toStdString(), "共4条");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(DsLogSearchWindowTest, WithoutALayoutFileTheWindowSaysSoAndStillWorks) {
    std::filesystem::remove(LayoutFile());
    auto window = Open();
    const std::vector<std::string> texts = BoxTexts();
    // One box for each grid, since each reads its own columns from the file.
    ASSERT_EQ(texts.size(), 2u);
    for (const std::string& text : texts) EXPECT_TRUE(text.starts_with("系统提示|读取列信息出错：")) << text;
    EXPECT_EQ(window->gridDsData->ColumnCount(), 0);
    window->btnSearchClick();
    Collect(*window);
    // Records are loaded even though the grid has no column to show them in.
    EXPECT_EQ(window->gridDsData->RecordCount(), 4);
    window->close();
    // Closing adds no further box, although there is no layout to save the widths to.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

// A layout file that takes no write (read-only itself, or in a read-only folder): both
// grids get the columns it holds, the refused write is shown once for the opening, also
// when the layouts are built again, and the file stays as it was.
TEST_P(DsLogSearchWindowTest, ALayoutFileThatCannotBeWrittenStillGivesBothGridsTheirColumns) {
    namespace fs = std::filesystem;
    // Kept to prove at the end of each case that not a byte of the file has changed.
    const std::string layout = testsupport::ReadFile(LayoutFile());
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs the execute right to be entered. With read permission alone the file in it
    // could not be opened, and the case would test something else.
    const fs::perms enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    struct Case {
        const char* name;
        fs::path readOnly;
        fs::perms perms;
    } cases[] = {{"read-only file", LayoutFile(), readable}, {"read-only folder", hostFolder.path(), readable | enterable}};
    // The file starts out writable for everyone, so in each case the refusal comes only from the
    // permission that the case sets.
    fs::permissions(LayoutFile(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    // The grids still take a search's rows. The unprivileged side reaches the SQLite file
    // once it may write it; the test server's socket stays closed to it.
    const bool searchable = !OnPostgres();
    if (searchable) {
        const fs::path database = db::ConnectionString(ConnectionString()).Get("Data Source");
        // SQLite may keep a write-ahead log and a shared memory file beside the database. They
        // exist only at times, hence the check before their rights are changed.
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(database.string() + suffix)) fs::permissions(database.string() + suffix, fs::perms::all);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::perms before = fs::status(c.readOnly).permissions();
        fs::permissions(c.readOnly, c.perms);
        const auto check = [&] {
            auto window = Open();
            // Opening has already built both layouts. Building them again must not bring a second
            // box, which the size of 1 below checks.
            window->LoadDsDataLayout();
            window->LoadDsSendSmsLayout();
            if (searchable) {
                window->btnSearchClick();
                Collect(*window);
            }
            const std::vector<std::string> shown = BoxTexts();
            // The columns are those of the file, without the identity and message type columns and
            // with the captions 序号, 手机 and 内容, since what could not be saved is not shown either.
            // The verdict is a single bool, so the boxes are printed when it is false.
            const bool ok =
                Columns(*window->gridDsData) == std::vector<std::string>{"N_SERIAL:流水号:60", "C_MOBILE:手机号码:110",
                                                                         "D_CREATEDATE:创建时间:140",
                                                                         "C_CREATESTATUS:生成状态:60"} &&
                Columns(*window->gridDsSendSms) == std::vector<std::string>{"L_SERIALNO:序号:60", "N_SERIAL:流水号:60",
                                                                            "C_MOBILE:手机:110", "C_CONTENT:内容:300"} &&
                shown.size() == 1 && shown[0].starts_with("系统提示|读取列信息出错：无法写入文件") &&
                window->gridDsData->RecordCount() == (searchable ? 4 : 0) &&
                testsupport::ReadFile(LayoutFile()) == layout;
            if (!ok) for (const std::string& text : shown) std::fprintf(stderr, "box: %s\n", text.c_str());
            return ok;
        };
        RUN_UNPRIVILEGED(check);
        // The next case must meet its own restriction only, so the permissions go back to what
        // they were.
        fs::permissions(c.readOnly, before);
    }
}

// The installed layout holds every column and caption that the window ensures: a fresh
// installation opens without writing it, even where it may not be written.
TEST_P(DsLogSearchWindowTest, TheInstalledLayoutOpensWithoutAWrite) {
    // SetUp has already written its short layout to this path, so the copy has to replace it.
    std::filesystem::copy_file(VELTO_INSTALLED_GRID_LAYOUT, LayoutFile(), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(LayoutFile(), std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    const std::string installed = testsupport::ReadFile(LayoutFile());
    const auto check = [&] {
        auto window = Open();
        const std::vector<std::string> data = Columns(*window->gridDsData);
        const std::vector<std::string> send = Columns(*window->gridDsSendSms);
        // Compares the full text of a column, so a hidden column, with its leading "-", would not
        // be found.
        const auto holds = [](const std::vector<std::string>& columns, const char* column) {
            return std::find(columns.begin(), columns.end(), column) != columns.end();
        };
        return boxes.Boxes().empty() && testsupport::ReadFile(LayoutFile()) == installed &&
               holds(data, "C_IDENTITYNAME:证件类型:100") && holds(data, "VC_IDENTITYNO:证件号码:130") &&
               holds(send, "L_SERIALNO:发送序号:60") && holds(send, "C_MOBILE:接收号码:100") &&
               holds(send, "C_CONTENT:发送内容:400") && holds(send, "C_MEDIATYPE:消息类型:60");
    };
    RUN_UNPRIVILEGED(check);
}

TEST_P(DsLogSearchWindowTest, TheInstalledLayoutShowsTheStatusAndMediumByName) {
    std::filesystem::copy_file(VELTO_INSTALLED_GRID_LAYOUT, LayoutFile(), std::filesystem::copy_options::overwrite_existing);
    auto window = Open();
    window->btnSearchClick();
    Collect(*window);
    // The texts each grid draws in the column of a field, by row.
    const auto shown = [](const ui::DataGrid& grid, const std::string& field) {
        std::vector<std::string> texts;
        for (int i = 0; i < grid.ColumnCount(); ++i) {
            if (grid.Column(i).FieldName != field) continue;
            EXPECT_FALSE(grid.Column(i).Checkbox) << field;
            // Column counts in the order shown, while the model wants the column's own index. The
            // two differ once columns have been moved.
            const int logical = grid.View()->horizontalHeader()->logicalIndex(i);
            for (int r = 0; r < grid.RecordCount(); ++r)
                texts.push_back(grid.View()->model()->index(r, logical).data().toString().toStdString());
        }
        return texts;
    };
    EXPECT_EQ(shown(*window->gridDsData, "C_CREATESTATUS"), (std::vector<std::string>{"已生成", "未生成", "未生成", "已生成"}));
    EXPECT_EQ(shown(*window->gridDsSendSms, "C_MEDIATYPE"), (std::vector<std::string>{"短信", "短信"}));
    // Brings up the closing caption and lets the window repaint, so that the picture shows the
    // finished search.
    window->tmSearchTimer();
    QApplication::processEvents();
    testsupport::SavePicture(window.get(), "ds_log_search_window_installed_" + EngineName());
}

TEST_P(DsLogSearchWindowTest, TheColumnDialogRebuildsOnlyItsGridWhenConfirmed) {
    auto window = Open();
    const std::vector<std::string> lower = Columns(*window->gridDsSendSms);
    const auto inDialog = [](bool confirm) {
        // Clicking the button does not return until the dialog is closed, so the answer is queued
        // first and runs in the dialog's own event loop. confirm is copied because inDialog has
        // returned by then.
        QTimer::singleShot(0, [confirm] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<windows::TfrmShowSet*>(w); dialog && dialog->isVisible()) {
                    dialog->lbCol->item(0)->setCheckState(Qt::Unchecked);
                    confirm ? dialog->btnSaveSetClick() : dialog->SeSkinButton2Click();
                    return;
                }
            ADD_FAILURE() << "no column dialog";
        });
    };
    inDialog(false);
    window->btnCol->click();
    // The box was unchecked here too, but the dialog was cancelled, so the column must stay
    // visible.
    EXPECT_TRUE(window->gridDsData->Column(0).Visible);

    inDialog(true);
    window->btnCol->click();
    EXPECT_EQ(Columns(*window->gridDsData)[0], "-N_SERIAL:流水号:60");
    // Both grids have a column N_SERIAL, so this also shows that hiding it in one leaves the other
    // alone.
    EXPECT_EQ(Columns(*window->gridDsSendSms), lower);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The export as a host calls it: the library loaded by name, the window modal over the
// host's window, the gate first.
TEST_P(DsLogSearchWindowTest, TheExportShowsTheWindowModallyAfterTheGate) {
    void* library = dlopen(std::getenv("VELTO_LIBRARY"), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto show = reinterpret_cast<ShowDsLogSearchFrmFn>(dlsym(library, "ShowDsLogSearchFrm"));
    ASSERT_NE(show, nullptr);
    QWidget hostWindow;
    std::string seen;
    // Has to be armed before show, which blocks until the window closes. It notes the end date in
    // seen, with the "modal " in front, and then closes the window.
    const auto closeWhenShown = [&] {
        testsupport::CloseWhenShown(
            "TfrmDsLogSearch", [](QWidget* w) { return w->findChild<QDateEdit*>("cbbEndDate")->text().toStdString(); },
            seen);
    };

    closeWhenShown();
    show(&hostWindow, host->Context());
    // The export is given no date, so the window uses the real current day and not kToday.
    EXPECT_EQ(seen, "modal " + QDate::currentDate().toString("yyyy-MM-dd").toStdString());

    // Emptied so that the text from the first call cannot pass for a window shown by the second.
    seen.clear();
    schema::SetPackageDate(Platform(), "PKG_SMS_DS", "20111228");
    closeWhenShown();
    show(&hostWindow, host->Context());
    QApplication::processEvents();
    // With this package date the gate refuses: no window appears, and a single box tells the user.
    EXPECT_EQ(seen, "");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // show points into the library, so it may be unloaded only after the last call.
    dlclose(library);
}

// Parameterized tests run only once they are instantiated. This gives each of them a run per
// engine.
INSTANTIATE_ON_ENGINES(DsLogSearchWindowTest);

}  // namespace
