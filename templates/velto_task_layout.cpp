// The controls of the template window and their places; what they show is filled in by
// the window's loaders and node display.
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>

#include "templates/controls/named_controls.h"
#include "templates/controls/shown_pages.h"
#include "templates/controls/task_tree_view.h"
#include "velto_task_form.h"

using templates::CheckBox;
using templates::CheckList;
using templates::ContentFont;
using templates::Edit;
using templates::Label;
using templates::Named;
using templates::Page;

void TfrmVeltoTask::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    skinForm = Named(new QLabel(QStringLiteral("直销短信任务")), "skinForm");
    skinForm->setFixedHeight(kFrameCaptionHeight);
    skinForm->setIndent(8);
    skinForm->setStyleSheet(QStringLiteral("background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #3a6ea5, "
                                           "stop: 1 #1f4f86); color: white; font-weight: bold;"));
    root->addWidget(skinForm);
    root->addWidget(BuildToolbar());

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    plLeft = Named(new QWidget, "plLeft");
    plLeft->setFixedWidth(225);
    auto* left = new QVBoxLayout(plLeft);
    left->setContentsMargins(2, 2, 0, 2);
    tvVeltoTask = Named(new TaskTreeView, "tvVeltoTask");
    tvVeltoTask->setHeaderHidden(true);
    tvVeltoTask->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(tvVeltoTask);
    body->addWidget(plLeft);
    Splitter_CV1 = Named(new TSplitter_CV, "Splitter_CV1");
    Splitter_CV1->LeftContrl = plLeft;
    body->addWidget(Splitter_CV1);

    channels_ = std::make_unique<templates::ChannelListPage>(Host, Edits, Turner, nullptr);
    content_ = std::make_unique<templates::ContentPage>(Host, Edits, Turner, this, imgTask);
    params_ = std::make_unique<templates::ParamGridsPage>(Host, Edits, Turner, qryShared);
    wechat_ = std::make_unique<templates::WxMacroPage>(Host, Edits, Turner, this, *content_, tvVeltoTask);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 2, 2, 2);
    pcTask = Named(new QTabWidget, "pcTask");
    pcTask->setFixedHeight(297);
    tsProperty = BuildPropertyPage();
    tsLimmit = BuildLimitPage();
    tsTaskProperty = BuildTaskPropertyPage();
    pcTask->addTab(tsProperty, QStringLiteral("模板属性"));
    pcTask->addTab(tsLimmit, QStringLiteral("发送通道及限定时间"));
    pcTask->addTab(tsTaskProperty, QStringLiteral("直销模板属性"));
    pcTask->addTab(wechat_->tsWx, QStringLiteral("微信"));
    right->addWidget(pcTask);

    pcParameter = Named(new QTabWidget, "pcParameter");
    pcParameter->addTab(params_->tsParameter, QStringLiteral("控制参数"));
    pcParameter->addTab(params_->tsTaskParameter, QStringLiteral("控制参数"));
    pcParameter->addTab(wechat_->tsWxMarco, QStringLiteral("微信模板"));
    right->addWidget(pcParameter, 1);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    for (QTabWidget* pages : {pcTask, pcParameter, content_->pgcContent}) templates::KeepToShownPages(pages);
    connect(tvVeltoTask, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { tvVeltoTaskChange(node); });
    connect(cbMediaType_dx, &QCheckBox::clicked, this, [this] { cbMediaType_dxClick(); });
    connect(cbCheckwait, &QCheckBox::clicked, this, [this] { cbMediaType_dxClick(); });
    connect(cbMediaType_wx, &QCheckBox::clicked, this, [this] { cbMediaType_wxClick(); });
    AttachLimitKeyFilters();
    AttachQuoteGuards();
    WatchFieldEdits();
}

QWidget* TfrmVeltoTask::BuildToolbar() {
    const auto action = [this](const char* name, const char* caption, int image) {
        auto* a = Named(new QAction(QIcon(imgBtn.Image(image)), QString::fromUtf8(caption), this), name);
        return a;
    };
    actIsuse = action("actIsuse", "启用", 1);
    actUnuse = action("actUnuse", "停用", 2);
    actSave = action("actSave", "保存", 0);
    actCopy = action("actCopy", "复制", 5);
    actDel = action("actDel", "删除", 6);
    actHelp = action("actHelp", "帮助", 3);
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actIsuse, &QAction::triggered, this, [this] { actIsuseExecute(); });
    connect(actUnuse, &QAction::triggered, this, [this] { actUnuseExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actCopy, &QAction::triggered, this, [this] { actCopyExecute(); });
    connect(actDel, &QAction::triggered, this, [this] { actDelExecute(); });

    TBToolbar1 = Named(new QToolBar, "TBToolbar1");
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBToolbar1->setIconSize(QSize(16, 16));
    const auto item = [this](const char* name, QAction* boundTo) {
        auto* button = Named(new QToolButton, name);
        button->setDefaultAction(boundTo);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QAction* placed = Named(TBToolbar1->addWidget(button), name);
        // Hiding an action hides the items bound to it, as the action list does.
        connect(boundTo, &QAction::visibleChanged, placed, [placed, boundTo] { placed->setVisible(boundTo->isVisible()); });
        return placed;
    };
    tbitemIsuse = item("tbitemIsuse", actIsuse);
    tbitemUnuse = item("tbitemUnuse", actUnuse);
    tbitemSave = item("tbitemSave", actSave);
    tbItemCopy = item("tbItemCopy", actCopy);
    tbItemDel = item("tbItemDel", actDel);
    tbItemHelp = item("tbItemHelp", actHelp);
    return TBToolbar1;
}

QWidget* TfrmVeltoTask::BuildPropertyPage() {
    QWidget* page = Page("tsProperty");
    auto* column = new QVBoxLayout(page);

    auto* header = new QGridLayout;
    edtTaskName = Edit("edtTaskName");
    edtTaskId = Edit("edtTaskId");
    edtBusinflag = Edit("edtBusinflag");
    edtStatus = Edit("edtStatus");
    edtFunctionNo = Edit("edtFunctionNo");
    header->addWidget(Label("任务名称"), 0, 0);
    header->addWidget(edtTaskName, 0, 1, 1, 3);
    header->addWidget(Label("任务编号"), 0, 4);
    header->addWidget(edtTaskId, 0, 5);
    header->addWidget(Label("业务指令"), 1, 0);
    header->addWidget(edtBusinflag, 1, 1);
    header->addWidget(Label("业务状态"), 1, 2);
    header->addWidget(edtStatus, 1, 3);
    header->addWidget(Label("功能号"), 1, 4);
    header->addWidget(edtFunctionNo, 1, 5);
    lblmediatype = Named(Label("消息类型"), "lblmediatype");
    cbMediaType_dx = CheckBox("cbMediaType_dx", "短信");
    cbMediaType_wx = CheckBox("cbMediaType_wx", "微信");
    lblSendModel = Named(Label("发送策略"), "lblSendModel");
    cmbSendModel = Named(new QComboBox, "cmbSendModel");
    cmbSendModel->addItems({QStringLiteral("短信微信都发送"), QStringLiteral("仅发一种方式,优先微信发送")});
    cbCheckwait = CheckBox("cbCheckwait", "待发短信需要审核");
    auto* media = new QHBoxLayout;
    media->addWidget(cbMediaType_dx);
    media->addWidget(cbMediaType_wx);
    media->addStretch(1);
    header->addWidget(lblmediatype, 2, 0);
    header->addLayout(media, 2, 1);
    header->addWidget(lblSendModel, 2, 2);
    header->addWidget(cmbSendModel, 2, 3);
    header->addWidget(cbCheckwait, 2, 4, 1, 2);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(5, 1);
    column->addLayout(header);

    column->addLayout(content_->BuildRow(), 1);
    return page;
}

QWidget* TfrmVeltoTask::BuildLimitPage() {
    QWidget* page = Page("tsLimmit");
    auto* row = new QHBoxLayout(page);
    row->addLayout(channels_->BuildColumn(), 1);

    auto* limits = new QVBoxLayout;
    cbUseLimitDate = CheckBox("cbUseLimitDate", "待发限定日期内发送");
    limits->addWidget(cbUseLimitDate);
    auto* days = new QHBoxLayout;
    edtSendLimitDate = Edit("edtSendLimitDate", 60);
    days->addWidget(Label("限定"));
    days->addWidget(edtSendLimitDate);
    days->addWidget(Label("天内发送"));
    days->addStretch(1);
    limits->addLayout(days);
    cbUseLimitTime = CheckBox("cbUseLimitTime", "待发限定时间内发送");
    limits->addWidget(cbUseLimitTime);
    gbLimitTime = Named(new QGroupBox(QStringLiteral("时间")), "gbLimitTime");
    auto* times = new QGridLayout(gbLimitTime);
    edtSendLimitTimeHS = Edit("edtSendLimitTimeHS", 40);
    edtSendLimitTimeMS = Edit("edtSendLimitTimeMS", 40);
    edtSendLimitTimeHE = Edit("edtSendLimitTimeHE", 40);
    edtSendLimitTimeME = Edit("edtSendLimitTimeME", 40);
    times->addWidget(Label("从"), 0, 0);
    times->addWidget(edtSendLimitTimeHS, 0, 1);
    times->addWidget(Label("时"), 0, 2);
    times->addWidget(edtSendLimitTimeMS, 0, 3);
    times->addWidget(Label("分"), 0, 4);
    times->addWidget(Label("到"), 1, 0);
    times->addWidget(edtSendLimitTimeHE, 1, 1);
    times->addWidget(Label("时"), 1, 2);
    times->addWidget(edtSendLimitTimeME, 1, 3);
    times->addWidget(Label("分"), 1, 4);
    times->setColumnStretch(5, 1);
    limits->addWidget(gbLimitTime);
    limits->addStretch(1);
    row->addLayout(limits, 1);
    return page;
}

QWidget* TfrmVeltoTask::BuildTaskPropertyPage() {
    QWidget* page = Page("tsTaskProperty");
    auto* row = new QHBoxLayout(page);
    auto* properties = new QVBoxLayout;
    auto* form = new QFormLayout;
    edtDSTaskName = Edit("edtDSTaskName");
    cbCanOrderFrom = Named(new QComboBox, "cbCanOrderFrom");
    cbCanOrderFrom->addItems({QStringLiteral("0- 坐席网站不可订"), QStringLiteral("1- 坐席可订"),
                              QStringLiteral("2- 网站可订"), QStringLiteral("3- 坐席网站可订")});
    cmbDepart = Named(new QComboBox, "cmbDepart");
    form->addRow(Label("模板名称"), edtDSTaskName);
    form->addRow(Label("订制渠道"), cbCanOrderFrom);
    form->addRow(Label("所属部门"), cmbDepart);
    properties->addLayout(form);
    gbCanOrderCust = Named(new QGroupBox(QStringLiteral("允许订制的客户")), "gbCanOrderCust");
    auto* customers = new QGridLayout(gbCanOrderCust);
    cbFundCustOrder = CheckBox("cbFundCustOrder", "允许基金客户订制");
    cbUnregisterOrder = CheckBox("cbUnregisterOrder", "允许潜在客户订制");
    cbConnectorOrder = CheckBox("cbConnectorOrder", "允许联系人订制");
    cbChannelOrder = CheckBox("cbChannelOrder", "允许渠道订制");
    cbMediaOrder = CheckBox("cbMediaOrder", "允许媒体订制");
    cbProviderOrder = CheckBox("cbProviderOrder", "允许服务商订制");
    int place = 0;
    for (QCheckBox* box :
         {cbFundCustOrder, cbUnregisterOrder, cbConnectorOrder, cbChannelOrder, cbMediaOrder, cbProviderOrder}) {
        customers->addWidget(box, place / 2, place % 2);
        ++place;
    }
    properties->addWidget(gbCanOrderCust);
    properties->addStretch(1);
    row->addLayout(properties, 1);
    const auto levelColumn = [&row](const char* caption, QListWidget* list) {
        auto* column = new QVBoxLayout;
        column->addWidget(Label(caption));
        column->addWidget(list);
        row->addLayout(column, 1);
    };
    lbCustomerLevel = CheckList("lbCustomerLevel");
    lbUCustomerLevel = CheckList("lbUCustomerLevel");
    levelColumn("允许订制的客户级别(基金客户)", lbCustomerLevel);
    levelColumn("允许订制的客户级别(潜在客户)", lbUCustomerLevel);
    return page;
}
