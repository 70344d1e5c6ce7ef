/*
 * Checks how the template window fills its list of sending channels and how the ticks in that list
 * affect each other. A test first prepares the sources: switches in the host's record, adapter
 * libraries in a temporary host folder, and rows for the common channels. Only then does it call
 * Open, which fills the list from them. Pipes reads the list back for comparison, while message
 * boxes and log lines show what failed. Texts are UTF-8 in the tests and are turned into GBK for
 * the adapters.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleOptionViewItem>
#include <filesystem>

#include "schema/platform_schema.h"
#include "shared/text/gbk.h"
#include "support/temp_dir.h"
#include "support/ui_driver.h"
#include "template_fixture.h"
#include "templates/channels/channel_adapters.h"
#include "templates/channels/pipe.h"
#include "templates/controls/record_list_item.h"
#include "ui/host_folder.h"

namespace templatetest {
namespace {

// One row of the list: its text and the two numbers of the TPipe behind it. The defaulted equality
// lets whole lists be compared, order included.
struct Listed {
    std::string text;
    int interfaceNo;
    int pipeNo;
    bool operator==(const Listed&) const = default;
};

// GoogleTest finds this by argument type and prints readable rows when a comparison fails.
void PrintTo(const Listed& l, std::ostream* out) {
    *out << "{" << l.text << ", " << l.interfaceNo << ", " << l.pipeNo << "}";
}

using SetChannelsFn = void (*)(const char*, bool, const char*);
using CallsFn = int (*)(bool*, THostContext**);

class ChannelListTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so the rest has to be stopped
        // here.
        if (IsSkipped()) return;
        ui::SetHostFolder(hostFolder.str());
        InsertMaster(1, "master");
    }
    void TearDown() override {
        TemplateWindowTest::TearDown();
        // The setting would otherwise go on naming a folder that is removed with the fixture.
        ui::SetHostFolder({});
    }

    // Puts an adapter of the shape beside the host program for the interface, reporting
    // that channel text (UTF-8 here, GBK to the window), and switches the interface on.
    void* InstallAdapter(int interfaceNo, const char* fixture, const std::string& channels, bool result = true,
                         const std::string& error = {}) {
        const std::filesystem::path file = hostFolder.path() / templates::PipeAdapterLibrary(interfaceNo);
        // Each interface gets a file of its own, which the loader treats as a separate library.
        // One fixture can so serve interfaces 3 and 8 with different texts. A second install for
        // the same interface in one test would throw, as the file exists.
        std::filesystem::copy_file(fixture, file);
        // Loading the same file again gives the same library instance, so the text set through
        // this handle is what the window gets, and the calls counted later are the window's. The
        // handle stays open, which keeps that state alive.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        auto set = reinterpret_cast<SetChannelsFn>(dlsym(handle, "FixtureSetChannels"));
        set(gbk::FromUtf8(channels).c_str(), result, gbk::FromUtf8(error).c_str());
        SwitchOn(interfaceNo);
        return handle;
    }

    void SwitchOn(int interfaceNo) {
        // A number that is not in the table switches nothing on and reports nothing.
        for (const templates::PipeInterface& i : templates::PipeInterfaces())
            if (i.number == interfaceNo) host->PipeSwitches().Switches[i.switchByte] = 1;
    }

    std::vector<Listed> Pipes() const {
        std::vector<Listed> listed;
        QListWidget* list = window->Channels().lbSendPipe;
        for (int i = 0; i < list->count(); ++i) {
            // Every row needs a record, the "all channels" row too; that one carries 0 for both
            // numbers.
            const TPipe* pipe = RecordListItem<TPipe>::Of(list->item(i));
            EXPECT_NE(pipe, nullptr);
            EXPECT_EQ(list->item(i)->text().toStdString(), pipe->c_pipename);
            listed.push_back({list->item(i)->text().toStdString(), pipe->l_interface, pipe->l_pipeno});
        }
        return listed;
    }

    void InsertCommonChannel(const std::string& pipeInterface, const std::string& commonType, int pipeNo,
                             const std::string& name) {
        // The definition is inserted once per interface: a second channel for "12" finds it and
        // adds only its own row, so the commonType of the first call counts.
        if (Platform().Select("select c_pipe from tsms_pipedef where c_pipe = :p", {{"p", pipeInterface}}).Count() == 0)
            Insert("tsms_pipedef", {{"c_pipe", pipeInterface}, {"c_commontype", commonType}});
        // The interface is text in the one table and a number in the other: "12" becomes 12.
        Insert("tum_msgpipe", {{"l_interface", std::stoi(pipeInterface)}, {"l_pipeno", pipeNo}, {"c_pipename", name}});
    }

    std::vector<std::string> LogAlerts() { return testsupport::TakeLogLines(*host); }

    testsupport::TempDir hostFolder;
};

TEST_P(ChannelListTest, EnabledInterfacesInTableOrderThenCommonChannels) {
    void* first = InstallAdapter(1, PIPE_ADAPTER_HOST, "1,甲;2,乙;");
    void* ninth = InstallAdapter(9, PIPE_ADAPTER_SCRATCH, "7,丙");
    // Interface 9 is asked before 8.
    InstallAdapter(8, PIPE_ADAPTER_BUFFER, "3,戊;");
    // Switched off: its adapter is never asked.
    void* third = InstallAdapter(3, PIPE_ADAPTER_BUFFER, "4,丁;");
    // InstallAdapter has just switched the interface on, so this has to come after it and before
    // Open.
    host->PipeSwitches().Switches[36] = 0;
    InsertCommonChannel("12", "1", 2, "十二乙");
    InsertCommonChannel("12", "1", 1, "十二甲");
    InsertCommonChannel("5", "1", 1, "五");
    InsertCommonChannel("100", "1", 1, "一百");
    InsertCommonChannel("3", "0", 1, "不通用");
    InsertCommonChannel("1", "1", 1, "甲");
    Open();

    // Common channels are ordered by number, 5 before 12 before 100, where text order would put
    // "100" first. Channel 1 of interface 12 precedes channel 2 though it was inserted later. The
    // channel of interface 1 stands twice, once from its adapter and once from the common query,
    // as duplicates are not merged. Interface 3 is missing: switched off, and its common type is
    // "0".
    EXPECT_EQ(Pipes(), (std::vector<Listed>{{"所有通道", 0, 0},
                                            {"甲", 1, 1},
                                            {"乙", 1, 2},
                                            {"丙", 9, 7},
                                            {"戊", 8, 3},
                                            {"甲", 1, 1},
                                            {"五", 5, 1},
                                            {"十二甲", 12, 1},
                                            {"十二乙", 12, 2},
                                            {"一百", 100, 1}}));
    for (int i = 0; i < window->Channels().lbSendPipe->count(); ++i)
        EXPECT_EQ(window->Channels().lbSendPipe->item(i)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(boxes.Boxes().empty());

    bool zeroed = false;
    THostContext* passed = nullptr;
    EXPECT_EQ(reinterpret_cast<CallsFn>(dlsym(first, "FixtureCalls"))(&zeroed, &passed), 1);
    EXPECT_TRUE(zeroed);
    EXPECT_EQ(passed, host->Context());
    EXPECT_EQ(reinterpret_cast<CallsFn>(dlsym(ninth, "FixtureCalls"))(&zeroed, &passed), 1);
    EXPECT_TRUE(zeroed);
    EXPECT_EQ(reinterpret_cast<CallsFn>(dlsym(third, "FixtureCalls"))(&zeroed, &passed), 0);
}

TEST_P(ChannelListTest, ChannelTextsAreReadItemByItem) {
    struct Case {
        const char* text;
        std::vector<Listed> channels;
    };
    // Items end at ";" and split at the comma. In the first case "Y" is no number, so that item is
    // dropped and the one after it is still read. In the fourth, "9" alone gives channel 9 without
    // a name, signs are accepted, and an empty number, "12a" and a value too large for an int are
    // dropped. Blanks around number and name are trimmed.
    const Case cases[] = {
        {"5,X;Y,Z;6,W;", {{"X", 3, 5}, {"W", 3, 6}}},
        {"", {}},
        {"8,单个", {{"单个", 3, 8}}},
        {"9;,空号;12a,R;+4,正;-2,负;99999999999,大", {{"", 3, 9}, {"正", 3, 4}, {"负", 3, -2}}},
        {"  3,前后空白  ;", {{"前后空白", 3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case on a folder and adapter of its own.
        testsupport::TempDir folder;
        // InstallAdapter would copy into the fixture's single folder, where the second case would
        // already find the file.
        ui::SetHostFolder(folder.str());
        const std::filesystem::path file = folder.path() / templates::PipeAdapterLibrary(3);
        std::filesystem::copy_file(PIPE_ADAPTER_BUFFER, file);
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr);
        reinterpret_cast<SetChannelsFn>(dlsym(handle, "FixtureSetChannels"))(gbk::FromUtf8(c.text).c_str(), true, "");
        SwitchOn(3);
        Open();
        std::vector<Listed> expected = {{"所有通道", 0, 0}};
        expected.insert(expected.end(), c.channels.begin(), c.channels.end());
        EXPECT_EQ(Pipes(), expected);
    }
}

TEST_P(ChannelListTest, InterfaceTwoTakesTheHostsText) {
    // No adapter is installed here: the text comes from the host's record, and as UTF-8, without
    // the GBK step.
    host->PipeSwitches().Interface2Channels = "3,主机通道;4,备用";
    SwitchOn(2);
    Open();
    EXPECT_EQ(Pipes(), (std::vector<Listed>{{"所有通道", 0, 0}, {"主机通道", 2, 3}, {"备用", 2, 4}}));
}

TEST_P(ChannelListTest, AFailingAdapterIsReportedAndTheListGoesOn) {
    Platform().Execute(
        "insert into tsysparameter (c_sysname, c_class, c_item, c_value) values ('MERIDAX', 'System', 'DirectSaleNo', "
        "'1')");
    void* mas = InstallAdapter(35, PIPE_ADAPTER_ERROR, "1,不该出现;", false, "无法连接");
    InstallAdapter(36, PIPE_ADAPTER_BUFFER, "2,三十六;");
    InstallAdapter(40, PIPE_ADAPTER_ERROR, "", false, "超时");
    // The same library as the failing ones, but it returns true, so its channel is listed: the
    // result decides.
    InstallAdapter(41, PIPE_ADAPTER_ERROR, "6,猫通道", true);
    InsertCommonChannel("5", "1", 1, "五");
    Open();

    EXPECT_EQ(Pipes(), (std::vector<Listed>{{"所有通道", 0, 0}, {"三十六", 36, 2}, {"猫通道", 41, 6}, {"五", 5, 1}}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "获取移动MAS短信接口启用的通道出错：无法连接");
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_EQ(boxes.Boxes()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(boxes.Boxes()[1].text, "获取直销平台短信接口启用的通道出错：超时");
    const std::vector<std::string> alerts = LogAlerts();
    // The log line is the box text with a prefix. It is searched for among all lines, so others
    // may stand beside it.
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), "短信模板管理获取移动MAS短信接口启用的通道出错：无法连接"),
              alerts.end());
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), "短信模板管理获取直销平台短信接口启用的通道出错：超时"),
              alerts.end());
    bool zeroed = false;
    THostContext* passed = nullptr;
    reinterpret_cast<CallsFn>(dlsym(mas, "FixtureCalls"))(&zeroed, &passed);
    EXPECT_TRUE(zeroed);
    EXPECT_EQ(passed, host->Context());
}

TEST_P(ChannelListTest, AnInterfaceWithoutAdapterIsOnlyLogged) {
    SwitchOn(7);
    InstallAdapter(8, PIPE_ADAPTER_BUFFER, "1,八");
    Open();
    EXPECT_EQ(Pipes(), (std::vector<Listed>{{"所有通道", 0, 0}, {"八", 8, 1}}));
    EXPECT_TRUE(boxes.Boxes().empty());
    const std::vector<std::string> alerts = LogAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Only the beginning is compared, as the rest is the error's own text.
    EXPECT_EQ(alerts[0].rfind("短信模板管理获取通道接口7短信接口启用的通道出错：", 0), 0u) << alerts[0];
}

TEST_P(ChannelListTest, AFailingCommonChannelQueryKeepsWhatWasListed) {
    InstallAdapter(3, PIPE_ADAPTER_BUFFER, "1,三");
    // Dropped before Open, so the adapter channels are already listed when the common query fails.
    Platform().Execute("drop table tum_msgpipe");
    Open();
    EXPECT_EQ(Pipes(), (std::vector<Listed>{{"所有通道", 0, 0}, {"三", 3, 1}}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "系统提示");
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("查询通用通道接口出错：", 0), 0u);
    // This Oracle number for a missing table is expected on every engine the test runs on.
    EXPECT_NE(boxes.Boxes()[0].text.find("ORA-00942"), std::string::npos) << boxes.Boxes()[0].text;
    const std::vector<std::string> alerts = LogAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], boxes.Boxes()[0].text);
}

TEST_P(ChannelListTest, AllChannelsAndSingleChannelsExcludeEachOther) {
    InstallAdapter(3, PIPE_ADAPTER_BUFFER, "1,A;2,B;3,C");
    Open();
    QListWidget* list = window->Channels().lbSendPipe;
    // Setting the state from code does not emit itemClicked, so the signal is sent by hand, after
    // the state as with a real click.
    const auto click = [list](int row, Qt::CheckState state) {
        list->setCurrentRow(row);
        list->item(row)->setCheckState(state);
        emit list->itemClicked(list->item(row));
    };
    const auto ticks = [list] {
        std::string marks;
        for (int i = 0; i < list->count(); ++i) marks += list->item(i)->checkState() == Qt::Checked ? 'x' : '.';
        return marks;
    };
    click(1, Qt::Checked);
    click(3, Qt::Checked);
    EXPECT_EQ(ticks(), ".x.x");
    // Interface and channel number of each ticked row, in list order.
    EXPECT_EQ(window->Channels().SelectedPipes(""), "3,1;3,3;");
    click(0, Qt::Checked);
    EXPECT_EQ(ticks(), "x...");
    // "All channels" yields the same empty text as no tick at all.
    EXPECT_EQ(window->Channels().SelectedPipes(""), "");
    click(2, Qt::Checked);
    EXPECT_EQ(ticks(), "..x.");
    // Unticking changes nothing else.
    click(1, Qt::Checked);
    click(2, Qt::Unchecked);
    EXPECT_EQ(ticks(), ".x..");
    click(1, Qt::Unchecked);
    EXPECT_EQ(ticks(), "....");
    EXPECT_EQ(window->Channels().SelectedPipes(""), "");
}

// Ticks made with the space bar and with the mouse on the check box answer as clicks do.
TEST_P(ChannelListTest, TicksByKeyboardAndMouseExcludeAsClicksDo) {
    InstallAdapter(3, PIPE_ADAPTER_BUFFER, "1,A;2,B");
    Open();
    window->resize(1016, 668);
    window->show();
    window->pcTask->setCurrentWidget(window->tsLimmit);
    // The list has to be shown and laid out before its item rectangles can be used for clicks.
    QApplication::processEvents();
    QListWidget* list = window->Channels().lbSendPipe;
    const auto ticks = [list] {
        std::string marks;
        for (int i = 0; i < list->count(); ++i) marks += list->item(i)->checkState() == Qt::Checked ? 'x' : '.';
        return marks;
    };
    const auto space = [list](int row) {
        list->setFocus();
        list->setCurrentRow(row);
        testsupport::PressKey(list, Qt::Key_Space, Qt::NoModifier, " ");
    };
    const auto clickBox = [list](int row) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(list->item(row));
        // Without this feature the style reserves no place for the check box.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        testsupport::Click(list->viewport(), box.center());
    };
    space(0);
    EXPECT_EQ(ticks(), "x..");
    space(1);
    EXPECT_EQ(ticks(), ".x.");
    clickBox(2);
    EXPECT_EQ(ticks(), ".xx");
    space(0);
    EXPECT_EQ(ticks(), "x..");
    clickBox(1);
    EXPECT_EQ(ticks(), ".x.");
    // A space that unticks changes nothing else.
    space(2);
    // The first space ticks row 2 beside row 1 (".xx"), the second takes that tick back.
    space(2);
    EXPECT_EQ(ticks(), ".x.");
}

// The TEST_P bodies above run only through this instantiation.
INSTANTIATE_ON_ENGINES(ChannelListTest);

}  // namespace
}  // namespace templatetest
