/*
 * Drives the task window against a seeded database and checks what an operator and the host would
 * notice. The fixture inserts one master and one sub-template before a test body runs. Most tests
 * then prepare further rows, call Open(), and read the controls, the recorded message boxes and
 * the logs. Order matters, because the choice lists are read while the window opens: rows inserted
 * or tables dropped for a test must be in place before Open(), or be followed by an explicit
 * reload. The last test leaves Open() aside and enters through the library's exported function.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <dlfcn.h>
#include <filesystem>

#include "schema/platform_schema.h"
#include "support/ui_driver.h"
#include "template_fixture.h"
#include "templates/model/depart.h"
#include "ui/host_folder.h"
#include "velto/exports.h"

namespace templatetest {
namespace {

class TemplateWindowShellTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run for a skipped engine.
        if (IsSkipped()) return;
        // The help action looks for its library in this folder, so pointing it at a temporary
        // directory lets a test decide whether the library is there.
        ui::SetHostFolder(hostFolder.str());
        InsertMaster(1, "直销短信模板");
        InsertSubTemplate(11, "1", "申请受理通知");
    }
    void TearDown() override {
        // The folder setting lives outside the fixture and would otherwise still name this
        // directory in the next test. TearDown runs after a skipped SetUp too.
        ui::SetHostFolder("");
        TemplateWindowTest::TearDown();
    }
    testsupport::TempDir hostFolder;
};

TEST_P(TemplateWindowShellTest, OpensOverTheHostWindowWithItsControls) {
    Open();
    EXPECT_EQ(window->parentWidget(), &hostWindow);
    EXPECT_EQ(window->windowTitle(), "直销任务");
    // The skinned frame's caption stands above a client area of 1016 by 644.
    EXPECT_EQ(window->skinForm->text(), "直销短信任务");
    EXPECT_EQ(window->size(), QSize(1016, 644 + TfrmVeltoTask::kFrameCaptionHeight));
    EXPECT_EQ(window->Host, host->Context());

    // These are Qt object names. findChild searches the whole widget tree, so moving a control to
    // another page passes, while renaming it or leaving it out fails with its name.
    const char* const names[] = {
        "skinForm", "TBToolbar1", "plLeft", "tvVeltoTask", "Splitter_CV1", "pcTask", "tsProperty", "tsLimmit",
        "tsTaskProperty", "tsWx", "edtTaskName", "edtTaskId", "edtBusinflag", "edtStatus", "edtFunctionNo",
        "lblmediatype", "cbMediaType_dx", "cbMediaType_wx", "lblSendModel", "cmbSendModel", "cbCheckwait",
        "pnlTaskLft", "tvmacro", "Splitter_CV2", "pgcContent", "tsContent_dx", "tsContent_wx", "redtTaskContent",
        "redtTaskContentWX", "lbSendPipe", "cbUseLimitDate", "edtSendLimitDate", "cbUseLimitTime",
        "edtSendLimitTimeHS", "edtSendLimitTimeMS", "edtSendLimitTimeHE", "edtSendLimitTimeME", "edtDSTaskName",
        "cbCanOrderFrom", "cmbDepart", "gbCanOrderCust", "cbFundCustOrder", "cbUnregisterOrder",
        "cbConnectorOrder", "cbChannelOrder", "cbMediaOrder", "cbProviderOrder", "lbCustomerLevel",
        "lbUCustomerLevel", "edtWxtaskid", "edtWxurl", "edtWxtopcolor", "btnWxtopcolor", "pcParameter",
        "tsParameter", "gridParam", "pnlParamParent", "spliter", "pnlRight", "chklstList", "tsTaskParameter",
        "gridDSTaskParameter", "pnlParameterParent", "tsWxMarco", "btnGetWXMarco", "edtWxMarco", "btnMarcoColor",
        "gridWxMacro"};
    for (const char* name : names) EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;

    // Toolbar items in their order, each bound to its action.
    QStringList captions;
    // An action in the bar's own list stands for an embedded tool button; the caption belongs to
    // the action that button triggers, hence the detour through widgetForAction.
    for (QAction* item : window->TBToolbar1->actions())
        captions << qobject_cast<QToolButton*>(window->TBToolbar1->widgetForAction(item))->defaultAction()->text();
    EXPECT_EQ(captions.join(','), "启用,停用,保存,复制,删除,帮助");
    EXPECT_EQ(window->Splitter_CV1->LeftContrl, window->plLeft);
    EXPECT_EQ(window->Content().Splitter_CV2->LeftContrl, window->Content().pnlTaskLft);
    EXPECT_EQ(window->plLeft->width(), 225);
    EXPECT_EQ(window->Params().pnlParamParent->height(), 60);
    QStringList pages;
    for (int i = 0; i < window->pcTask->count(); ++i) pages << window->pcTask->tabText(i);
    EXPECT_EQ(pages.join(','), "模板属性,发送通道及限定时间,直销模板属性,微信");
    EXPECT_EQ(window->WeChat().edtWxtaskid->maxLength(), 100);
    EXPECT_EQ(window->WeChat().edtWxurl->maxLength(), 300);
    EXPECT_EQ(window->WeChat().edtWxtopcolor->maxLength(), 20);
    EXPECT_EQ(window->cbCanOrderFrom->count(), 4);

    // State after construction: no node selected, all pages present, property page in front.
    EXPECT_TRUE(window->Content().Loading);
    EXPECT_EQ(window->Params().CurParamEditor, nullptr);
    EXPECT_EQ(window->tvVeltoTask->currentItem(), nullptr);
    for (int i = 0; i < window->pcTask->count(); ++i) EXPECT_TRUE(window->pcTask->isTabVisible(i));
    EXPECT_EQ(window->pcTask->currentWidget(), window->tsProperty);
    EXPECT_TRUE(window->tbitemIsuse->isVisible());
    EXPECT_FALSE(window->tbitemUnuse->isVisible());
    EXPECT_TRUE(window->actCopy->isVisible());
    EXPECT_FALSE(window->actDel->isVisible());
    for (QLineEdit* edit : {static_cast<QLineEdit*>(window->edtTaskName), static_cast<QLineEdit*>(window->edtTaskId),
                            static_cast<QLineEdit*>(window->edtBusinflag), static_cast<QLineEdit*>(window->edtStatus),
                            static_cast<QLineEdit*>(window->edtFunctionNo)})
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    EXPECT_TRUE(boxes.Boxes().empty());

    // Focus alone selects no node.
    window->show();
    // A stock Qt item view makes its first item current when it receives focus without one, so
    // this fails if the tree falls back to that behaviour. The events must be processed before the
    // check.
    window->tvVeltoTask->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->tvVeltoTask->currentItem(), nullptr);
}

TEST_P(TemplateWindowShellTest, CustomerLevelsAndDepartmentsComeFromTheDatabase) {
    // Levels may repeat in the table; the list shows each once, in level order.
    for (const auto& [no, name, type] : {std::tuple{"2", "银卡", "1"}, std::tuple{"1", "普通", "1"},
                                         std::tuple{"1", "普通", "1"}, std::tuple{"5", "潜在", "2"}})
        Insert("tcustomerlevel", {{"c_levelno", no}, {"c_levelname", name}, {"c_type", type}});
    Open();
    // Four rows went in: three of type 1, of which two are the same level 1, leave two items here,
    // and the type 2 row goes to the other list. 银卡 was inserted first yet comes second, which
    // shows the sorting by level.
    ASSERT_EQ(window->lbCustomerLevel->count(), 2);
    EXPECT_EQ(window->lbCustomerLevel->item(0)->text(), "普通");
    EXPECT_EQ(window->lbCustomerLevel->item(1)->text(), "银卡");
    EXPECT_EQ(window->lbCustomerLevel->item(0)->checkState(), Qt::Unchecked);
    ASSERT_EQ(window->lbUCustomerLevel->count(), 1);
    EXPECT_EQ(window->lbUCustomerLevel->item(0)->text(), "潜在");

    // items is inUse plus the blank entry at the top; rows is how many of them the drop-down shows
    // at once, capped at 4. Ten departments give 11 items but still 4 rows.
    struct DepartCase {
        int inUse;
        int items;
        int rows;
    };
    for (const DepartCase& c : {DepartCase{0, 1, 1}, DepartCase{3, 4, 4}, DepartCase{10, 11, 4}}) {
        SCOPED_TRACE(c.inUse);
        // The cases reuse the same serials, so the rows of the previous case have to go first.
        Platform().Execute("delete from TSMS_DEPART");
        for (int i = 1; i <= c.inUse; ++i)
            Insert("TSMS_DEPART", {{"L_SERIAL", i * 10}, {"C_NAME", "部门" + std::to_string(i)}, {"C_ISDEFAULT", "0"},
                                   {"C_ISUSE", "1"}});
        // A department out of use must not be offered; if it were, the last case would count 12
        // items instead of 11.
        Insert("TSMS_DEPART", {{"L_SERIAL", 999}, {"C_NAME", "停用"}, {"C_ISDEFAULT", "0"}, {"C_ISUSE", "0"}});
        // Reloading in an open window must replace the list, not add to it: the count goes 1, 4,
        // 11 over the three cases.
        window->LoadDeparts();
        EXPECT_EQ(window->cmbDepart->count(), c.items);
        EXPECT_EQ(window->cmbDepart->maxVisibleItems(), c.rows);
        EXPECT_EQ(window->cmbDepart->itemText(0), "");
        // The blank entry has a record of its own, with serial 0, so index 0 can be looked up like
        // a real department.
        ASSERT_NE(window->Depart(0), nullptr);
        EXPECT_EQ(window->Depart(0)->L_SERIAL, 0);
        EXPECT_EQ(window->Depart(0)->C_ISDEFAULT, "0");
        // Serials are ten times the position, so a 10 at index 1 proves the record was found and
        // not the index echoed. With no department in use, index 1 is already past the end.
        if (c.inUse) {
            EXPECT_EQ(window->Depart(1)->L_SERIAL, 10);
        }
        // An index equal to the item count is one past the last entry and must yield null.
        EXPECT_EQ(window->Depart(c.items), nullptr);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_P(TemplateWindowShellTest, FailingChoiceListsAreReportedAndTheWindowStillOpens) {
    Platform().Execute("drop table tcustomerlevel");
    Platform().Execute("drop table TSMS_DEPART");
    Open();
    EXPECT_EQ(window->lbCustomerLevel->count(), 0);
    EXPECT_EQ(window->lbUCustomerLevel->count(), 0);
    // One box, for the fund-customer levels; the potential ones are not read.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // rfind with position 0 tests for a prefix only; what follows the head is left open, since the
    // error text differs between engines.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("初始化基金客户级别数据出错：", 0), 0u) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    const std::string log = LogFileText();
    EXPECT_NE(log.find(boxes.Boxes()[0].text), std::string::npos);
    // The departments: an alert line, no box, no items.
    EXPECT_EQ(window->cmbDepart->count(), 0);
    bool alerted = false;
    // One matching entry is enough: |= keeps the result while the remaining entries are read. The
    // time stamp is cut off first, or the prefix could not match.
    for (const auto& entry : host->DrainLog())
        alerted |= entry->Color == 255 && testsupport::WithoutStamp(entry->Text).rfind("初始化所属部门出错：", 0) == 0;
    EXPECT_TRUE(alerted);
    // The seeded master is still listed, so a failed choice list does not stop the tree from
    // loading.
    EXPECT_EQ(window->tvVeltoTask->topLevelItemCount(), 1);
}

TEST_P(TemplateWindowShellTest, FreeTextInputsRefuseQuotesTypedOrPasted) {
    Open();
    window->show();
    for (ui::TFlatEdit* edit : {window->edtDSTaskName, window->WeChat().edtWxtaskid, window->WeChat().edtWxurl, window->WeChat().edtWxtopcolor}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        testsupport::TypeKeys(edit, "a'b");
        EXPECT_EQ(edit->text(), "ab");
        // Text set from outside counts as an edit and loses its quote. Values the window itself
        // shows for a selected node keep theirs, which the unedited-save tests rely on.
        edit->setText("it's");
        EXPECT_EQ(edit->text(), "its");
    }
    for (ui::TRichEdit* edit : {window->Content().redtTaskContent, window->Content().redtTaskContentWX, window->WeChat().edtWxMarco}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        testsupport::TypeKeys(edit, "x'y");
        EXPECT_EQ(edit->toPlainText(), "xy");
    }
    // Only the quote goes; the braces and the dot of the WeChat macro have to survive.
    window->WeChat().edtWxMarco->setPlainText("{{a'.DATA}}");
    EXPECT_EQ(window->WeChat().edtWxMarco->toPlainText(), "{{a.DATA}}");
}

TEST_P(TemplateWindowShellTest, TheHelpActionCallsTheHelpLibraryWithItsTopic) {
    Open();
    window->actHelp->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1u);   // no help library beside the host program yet
    EXPECT_EQ(boxes.Boxes()[0].caption, "提示");

    // The library appears only after the first attempt failed, so the second trigger also proves
    // that a failure is not remembered.
    std::filesystem::copy_file(TIPBOOK_FIXTURE, hostFolder / "libtipbook.so");
    window->actHelp->trigger();
    // RTLD_NOLOAD returns a handle only for a library that is already loaded. A non-null result
    // therefore shows that the action loaded it and left it loaded, and it gives access to the
    // same counters the action changed.
    void* library = dlopen((hostFolder / "libtipbook.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    using CallsFn = int (*)(void**, THostContext**, const char**);
    auto calls = reinterpret_cast<CallsFn>(dlsym(library, "FixtureHelpCalls"));
    void* shownOver = nullptr;
    THostContext* context = nullptr;
    const char* topic = nullptr;
    // The count is 1 because the first trigger never reached the library. The topic points into
    // the library's own string, so it has to be compared before dlclose.
    EXPECT_EQ(calls(&shownOver, &context, &topic), 1);
    EXPECT_EQ(shownOver, static_cast<void*>(&hostWindow));
    EXPECT_EQ(context, host->Context());
    EXPECT_STREQ(topic, "010501");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    dlclose(library);
}

TEST_P(TemplateWindowShellTest, SavesAPictureOfTheWindow) {
    Insert("tcustomerlevel", {{"c_levelno", "1"}, {"c_levelname", "普通客户"}, {"c_type", "1"}});
    InsertSubTemplate(12, "2", "确认成功通知",
                      {{"c_mediatype", "0,1,"}, {"c_content", "尊敬的<VC_ACCONAME>，您的<VC_FUNDCODE>份额已确认。"}});
    for (const auto& [serial, macro] : {std::pair{1, "<VC_ACCONAME>"}, {2, "<VC_FUNDCODE>"}})
        Insert("tsms_taskmacrods", {{"l_taskid", 0}, {"c_macro", macro}, {"c_describe", macro}, {"c_type", "1"},
                                    {"l_serial", serial}, {"l_parent", 0}});
    Open();
    window->show();
    Select("确认成功通知");
    QApplication::processEvents();
    // The engine name in the file name keeps the runs on different engines from overwriting each
    // other's picture.
    const std::filesystem::path file = testsupport::SavePicture(window.get(), "template_window_" + EngineName());
    // Read back from disk, so a picture that was not written or cannot be decoded has an empty
    // size and fails the next check.
    const QImage picture(QString::fromStdString(file.string()));
    EXPECT_EQ(picture.size(), window->size()) << file;
    // The frame's caption strip is the first thing of the picture.
    const QColor caption = picture.pixelColor(picture.width() - 2, TfrmVeltoTask::kFrameCaptionHeight / 2);
    EXPECT_GT(caption.blue(), caption.red()) << file;
}

// Macros are Latin text among Chinese: the content editors ask for a Song face whose Latin
// letters match its Chinese ones, with the window's own font behind it where it is missing.
TEST_P(TemplateWindowShellTest, ContentEditorsShowMacrosInASongFaceWithMatchingLatinLetters) {
    // Taken before opening, so that the comparison at the end catches a line logged while the
    // window was being built.
    const std::string logBefore = LogFileText();
    Open();
    for (ui::TRichEdit* edit : {window->Content().redtTaskContent, window->Content().redtTaskContentWX, window->WeChat().edtWxMarco}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QStringList families = edit->font().families();
        ASSERT_FALSE(families.isEmpty());
        EXPECT_EQ(families.front(), "Noto Serif CJK SC");
        // After the Song face come the window's own families in unchanged order, which is what Qt
        // falls back to when the first is missing.
        EXPECT_EQ(families.mid(1), window->font().families());
        EXPECT_EQ(edit->font().pointSize(), 9);
    }
    // The set-up installs the face; with it the underscore of a macro stays inside its line.
    ASSERT_TRUE(QFontDatabase::hasFamily("Noto Serif CJK SC"));
    // font() only repeats what was asked for; QFontInfo tells which face Qt really matched.
    EXPECT_EQ(QFontInfo(window->Content().redtTaskContent->font()).family(), "Noto Serif CJK SC");
    const QFontMetrics metrics(window->Content().redtTaskContent->font());
    // Both values are measured downwards from the baseline, so a smaller bottom means the
    // underscore ends above the lower edge of the line.
    EXPECT_LT(metrics.tightBoundingRect("_").bottom(), metrics.descent());
    EXPECT_EQ(LogFileText(), logBefore);
}

// The export as a host calls it: the library loaded by name, the gate first, the window
// modal over the host's window and freed when it closes.
TEST_P(TemplateWindowShellTest, TheExportShowsTheWindowModallyAfterTheGate) {
    // VELTO_LIBRARY must be set to the library's path: dlopen given a null path returns the main
    // program instead.
    void* library = dlopen(std::getenv("VELTO_LIBRARY"), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto show = reinterpret_cast<ShowVeltoTaskFrmFn>(dlsym(library, "ShowVeltoTaskFrm"));
    ASSERT_NE(show, nullptr);
    std::string seen;
    // Has to be called before show, which returns only once the modal window has closed. The probe
    // runs inside that modal loop and leaves its result in seen.
    const auto closeWhenShown = [&] {
        testsupport::CloseWhenShown(
            "TfrmVeltoTask",
            [this](QWidget* w) {
                auto* tree = w->findChild<QTreeWidget*>("tvVeltoTask");
                std::string text = tree->topLevelItem(0)->text(0).toStdString();
                // The suffix makes a wrong parent fail the comparison of seen below, with the
                // reason readable in the output.
                if (w->parentWidget() != &hostWindow) text += " (not over the host window)";
                return text;
            },
            seen);
    };

    closeWhenShown();
    show(&hostWindow, host->Context());
    EXPECT_EQ(seen, "modal 直销短信模板");
    EXPECT_TRUE(boxes.Boxes().empty());
    QApplication::processEvents();
    // topLevelWidgets also lists hidden windows, so this shows that the window was destroyed and
    // not merely closed.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "TfrmVeltoTask");

    seen.clear();
    // With this package date the gate refuses: one box and no window, so seen stays empty. The
    // closer is armed all the same, so a window shown by mistake would be recorded and closed
    // instead of blocking the run.
    schema::SetPackageDate(Platform(), "PKG_SMS_DS", "20111228");
    closeWhenShown();
    show(&hostWindow, host->Context());
    QApplication::processEvents();
    EXPECT_EQ(seen, "");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    dlclose(library);
}

// TEST_P bodies run only when instantiated; this repeats the suite for the configured engines.
INSTANTIATE_ON_ENGINES(TemplateWindowShellTest);

}  // namespace
}  // namespace templatetest
