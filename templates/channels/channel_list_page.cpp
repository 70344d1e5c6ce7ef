#include "channel_list_page.h"

#include <QStyledItemDelegate>
#include <charconv>
#include <functional>
#include <set>

#include "db/query.h"
#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "shared/parameters/sys_parameter.h"
#include "shared/text/gbk.h"
#include "shared/text/string_mgr.h"
#include "templates/channels/channel_adapters.h"
#include "templates/channels/pipe.h"
#include "templates/controls/named_controls.h"
#include "templates/controls/record_list_item.h"
#include "ui/message_box.h"

namespace templates {

namespace {

constexpr char kAllPipes[] = "所有通道";

// Tells of a tick made with the keyboard (the space bar), which no click follows.
class KeyTickDelegate : public QStyledItemDelegate {
public:
    KeyTickDelegate(std::function<void()> ticked, QObject* parent)
        : QStyledItemDelegate(parent), ticked_(std::move(ticked)) {}

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const bool changed = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (changed && event->type() == QEvent::KeyPress) ticked_();
        return changed;
    }

private:
    std::function<void()> ticked_;
};

constexpr char kCommonPipesSql[] =
    "select t2.l_interface,t2.l_pipeno,t2.c_pipename  from tsms_pipedef t1,tum_msgpipe t2  where t1.c_commontype = "
    "'1' and t1.c_pipe = t2.l_interface  order by length(t2.l_interface),t2.l_interface,t2.l_pipeno";

// A decimal integer with an optional sign and nothing else.
bool ParseChannelNumber(const std::string& text, int32_t& number) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last;
}

// Who runs an interface, as the failure texts name it.
std::string ProviderName(int interfaceNumber, THostContext* host) {
    switch (interfaceNumber) {
    case 35:
        return "移动MAS";
    case 41:
        return "短信猫";
    case 40: {
        std::string directSaleNo;
        try {
            if (db::Connection* connection = velto::HostPlatformConnection(host))
                velto::GetSysParameter(connection->ConnectionString(), "MERIDAX", "System", "DirectSaleNo",
                                       directSaleNo);
        } catch (const std::exception&) {
            directSaleNo.clear();
        }
        return directSaleNo == "1" ? "直销平台" : "统一通信平台";
    }
    default:
        return "通道接口" + std::to_string(interfaceNumber);
    }
}

std::string PipeItem(const TPipe& pipe) {
    return std::to_string(pipe.l_interface) + "," + std::to_string(pipe.l_pipeno) + ";";
}

}  // namespace

ChannelListPage::ChannelListPage(THostContext* host, FieldEdits& edits, PageTurner& turner, QObject* parent)
    : TemplatePage(host, edits, turner, parent) {
    lbSendPipe = CheckList("lbSendPipe");
    AttachPipeHandlers();
    Edits.Watch(lbSendPipe, &QListWidget::itemChanged, {"c_pipe"});
}

QVBoxLayout* ChannelListPage::BuildColumn() {
    auto* column = new QVBoxLayout;
    column->addWidget(Label("发送通道"));
    column->addWidget(lbSendPipe);
    return column;
}

void ChannelListPage::AddPipe(int32_t interfaceNumber, int32_t pipeNumber, const std::string& name) {
    auto pipe = std::make_unique<TPipe>(TPipe{interfaceNumber, pipeNumber, name});
    auto* item = new RecordListItem<TPipe>(QString::fromStdString(name), std::move(pipe));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    lbSendPipe->addItem(item);
}

void ChannelListPage::AddAdapterPipes(int32_t interfaceNumber, const std::string& channelText) {
    const int count = TStringMgr::GetItemCount(";", channelText);
    for (int i = 1; i <= count; ++i) {
        const std::string item = TStringMgr::GetItem(";", channelText, i, true);
        int32_t pipeNumber = 0;
        if (!ParseChannelNumber(TStringMgr::GetItem(",", item, 1, true), pipeNumber)) continue;
        AddPipe(interfaceNumber, pipeNumber, gbk::ToUtf8(TStringMgr::GetItem(",", item, 2, true)));
    }
}

void ChannelListPage::LoadPipes() {
    lbSendPipe->clear();
    AddPipe(0, 0, kAllPipes);
    TServiceLog* log = Log();
    for (const PipeInterface& pipeInterface : PipeInterfaces()) {
        if (!Host || !Host->PipeSwitches || Host->PipeSwitches->Switches[pipeInterface.switchByte] == 0) continue;
        const PipeChannelText channels = ReadPipeChannels(pipeInterface, Host);
        if (channels.ok) {
            AddAdapterPipes(pipeInterface.number, channels.text);
            continue;
        }
        const std::string text = "获取" + ProviderName(pipeInterface.number, Host) + "短信接口启用的通道出错：" +
                                 channels.error;
        // An interface switched on without its adapter is the host's set-up: logged, not asked about.
        if (!channels.notBound) ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        servicelog::LogAlert(log, "短信模板管理" + text);
    }
    try {
        db::Query query(velto::HostPlatformConnection(Host));
        query.SetSQL(kCommonPipesSql);
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            AddPipe(int32_t(query.FieldByName("l_interface").AsInteger()),
                    int32_t(query.FieldByName("l_pipeno").AsInteger()), query.FieldByName("c_pipename").AsString());
    } catch (const std::exception& e) {
        const std::string text = std::string("查询通用通道接口出错：") + e.what();
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        servicelog::LogAlert(log, text);
    }
}

// A click on an item's check box makes it the current item, as the platform's check list
// does; a tick by the space bar answers as a click does.
void ChannelListPage::AttachPipeHandlers() {
    connect(lbSendPipe, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        lbSendPipe->setCurrentItem(item);
        lbSendPipeClick();
    });
    lbSendPipe->setItemDelegate(new KeyTickDelegate([this] { lbSendPipeClick(); }, lbSendPipe));
}

void ChannelListPage::lbSendPipeClick() {
    QListWidgetItem* clicked = lbSendPipe->currentItem();
    if (!clicked || clicked->checkState() != Qt::Checked) return;
    const TPipe* pipe = RecordListItem<TPipe>::Of(clicked);
    if (pipe && pipe->l_interface == 0) {
        for (int i = 1; i < lbSendPipe->count(); ++i) lbSendPipe->item(i)->setCheckState(Qt::Unchecked);
    } else if (lbSendPipe->count() > 0) {
        lbSendPipe->item(0)->setCheckState(Qt::Unchecked);
    }
}

std::string ChannelListPage::SelectedPipes(const std::string& stored) const {
    std::string pipes;
    std::set<std::string> offered;
    for (int i = 0; i < lbSendPipe->count(); ++i) {
        const TPipe* pipe = RecordListItem<TPipe>::Of(lbSendPipe->item(i));
        if (!pipe) continue;
        const bool ticked = lbSendPipe->item(i)->checkState() == Qt::Checked;
        if (pipe->l_interface == 0) {
            if (ticked) return {};
            continue;
        }
        offered.insert(PipeItem(*pipe));
        if (ticked) pipes += PipeItem(*pipe);
    }
    // A channel this workstation does not list (its interface is not switched on here) is
    // no choice of the operator's: it stays.
    const int count = TStringMgr::GetItemCount(";", stored);
    for (int i = 1; i <= count; ++i) {
        const std::string item = TStringMgr::GetItem(";", stored, i, true) + ";";
        if (item != ";" && !offered.contains(item)) pipes += item;
    }
    return pipes;
}

void ChannelListPage::ShowPipes(const std::string& stored) {
    const std::string pipes = ";" + stored + ";";
    for (int i = 0; i < lbSendPipe->count(); ++i) {
        const TPipe* pipe = RecordListItem<TPipe>::Of(lbSendPipe->item(i));
        if (!pipe) continue;
        const bool ticked =
            pipe->l_interface == 0 ? stored.empty() : pipes.find(";" + PipeItem(*pipe)) != std::string::npos;
        lbSendPipe->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void ChannelListPage::ClearTicks() {
    for (int i = 0; i < lbSendPipe->count(); ++i) lbSendPipe->item(i)->setCheckState(Qt::Unchecked);
}

void ChannelListPage::FillSubTask(TVeltoTask& task) const {
    Edits.Take("c_pipe", task.c_pipe, [&] { return SelectedPipes(task.c_pipe); });
}

}  // namespace templates
