// The template management window: the template tree on the left, the property pages of
// the selected node on the upper right and its parameters below them. The window holds
// the tree, the toolbar and its actions, the header of "模板属性", the send limits, the
// master template's properties and the save; the other parts are pages of their own
// (channels, content, params, wechat), each reached through its class. Controls are public
// members under their own names, as the window's operations and tests use them.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/query.h"
#include "db/stored_proc.h"
#include "save_statement.h"
#include "templates/channels/channel_list_page.h"
#include "templates/content/content_page.h"
#include "templates/controls/image_list.h"
#include "templates/model/depart.h"
#include "templates/params/param_grids_page.h"
#include "templates/wechat/wx_macro_page.h"
#include "ui/base_window.h"
#include "ui/edit_controls.h"
#include "ui/splitter_cv.h"
#include "velto/host_context.h"

class TaskTreeNode;
class TSmsTask;
class TVeltoTask;

class TfrmVeltoTask : public ui::BaseWindow {
    Q_OBJECT
public:
    TfrmVeltoTask(QWidget* owner, THostContext* host);
    ~TfrmVeltoTask() override;

    // ---- members the window's operations share ----
    THostContext* Host = nullptr;
    std::unique_ptr<db::Query> qryShared;
    std::unique_ptr<db::StoredProc> spShared;
    // Turns pages for the window's checks and saves; while it does, and while the window
    // shows a record, the page handlers stay quiet.
    templates::PageTurner Turner;
    // The fields of the selected node's record that the operator changed since it was shown;
    // a save writes every other field as it was loaded.
    templates::FieldEdits Edits;

    // ---- the skinned frame: its caption strip above the client area ----
    static constexpr int kFrameCaptionHeight = 24;
    QLabel* skinForm = nullptr;

    // ---- image lists ----
    ImageList imgBtn{7, 1};
    ImageList imgTask{17, 2};

    // ---- actions and the toolbar ----
    QAction* actIsuse = nullptr;
    QAction* actUnuse = nullptr;
    QAction* actSave = nullptr;
    QAction* actCopy = nullptr;
    QAction* actDel = nullptr;
    QAction* actHelp = nullptr;
    QToolBar* TBToolbar1 = nullptr;
    // The toolbar items; an item is shown or hidden through its own visibility, and the
    // items of actCopy and actDel also follow their action's.
    QAction* tbitemIsuse = nullptr;
    QAction* tbitemUnuse = nullptr;
    QAction* tbitemSave = nullptr;
    QAction* tbItemCopy = nullptr;
    QAction* tbItemDel = nullptr;
    QAction* tbItemHelp = nullptr;

    // ---- left: the template tree ----
    QWidget* plLeft = nullptr;
    QTreeWidget* tvVeltoTask = nullptr;
    TSplitter_CV* Splitter_CV1 = nullptr;

    // ---- right, upper: property pages ----
    QTabWidget* pcTask = nullptr;
    QWidget* tsProperty = nullptr;
    QWidget* tsLimmit = nullptr;
    QWidget* tsTaskProperty = nullptr;

    // tsProperty header
    ui::TFlatEdit* edtTaskName = nullptr;
    ui::TFlatEdit* edtTaskId = nullptr;
    ui::TFlatEdit* edtBusinflag = nullptr;
    ui::TFlatEdit* edtStatus = nullptr;
    ui::TFlatEdit* edtFunctionNo = nullptr;
    QLabel* lblmediatype = nullptr;
    QCheckBox* cbMediaType_dx = nullptr;
    QCheckBox* cbMediaType_wx = nullptr;
    QLabel* lblSendModel = nullptr;
    QComboBox* cmbSendModel = nullptr;
    QCheckBox* cbCheckwait = nullptr;

    // tsLimmit
    QCheckBox* cbUseLimitDate = nullptr;
    ui::TFlatEdit* edtSendLimitDate = nullptr;
    QCheckBox* cbUseLimitTime = nullptr;
    QGroupBox* gbLimitTime = nullptr;
    ui::TFlatEdit* edtSendLimitTimeHS = nullptr;
    ui::TFlatEdit* edtSendLimitTimeMS = nullptr;
    ui::TFlatEdit* edtSendLimitTimeHE = nullptr;
    ui::TFlatEdit* edtSendLimitTimeME = nullptr;

    // tsTaskProperty
    ui::TFlatEdit* edtDSTaskName = nullptr;
    QComboBox* cbCanOrderFrom = nullptr;
    QComboBox* cmbDepart = nullptr;
    QGroupBox* gbCanOrderCust = nullptr;
    QCheckBox* cbFundCustOrder = nullptr;
    QCheckBox* cbUnregisterOrder = nullptr;
    QCheckBox* cbConnectorOrder = nullptr;
    QCheckBox* cbChannelOrder = nullptr;
    QCheckBox* cbMediaOrder = nullptr;
    QCheckBox* cbProviderOrder = nullptr;
    QListWidget* lbCustomerLevel = nullptr;
    QListWidget* lbUCustomerLevel = nullptr;

    // ---- right, lower: the pages of the parameters and the WeChat template ----
    QTabWidget* pcParameter = nullptr;

    // ---- not visual ----

    // The record of an item of cmbDepart (null past the last one).
    const TDepart* Depart(int index) const;

    // ---- choice lists, filled once at construction ----
    void LoadCustLevels();
    void LoadDeparts();

    // ---- template tree and property pages ----
    void LoadTaskTree();
    void tvVeltoTaskChange(QTreeWidgetItem* node);
    void SetPagesByNode(const TaskTreeNode& node);
    void ShowTaskDetail(const TaskTreeNode& node);
    void SetActivePages(const TaskTreeNode& node);
    void UpdateSendModel();
    void cbMediaType_dxClick() { UpdateSendModel(); }
    void cbMediaType_wxClick() { UpdateSendModel(); }

    // Writes the WeChat macro list in place of the selected sub-template's rows, inside the
    // save's transaction; the save has run the checks before anything is written.
    bool SaveWxMacros();
    // The WeChat template and the generated content come to view together.
    void pcParameterChange();
    void pgcContentChange();

    // ---- the pages, each with its controls and handlers ----
    templates::ChannelListPage& Channels() { return *channels_; }
    templates::ContentPage& Content() { return *content_; }
    templates::WxMacroPage& WeChat() { return *wechat_; }
    templates::ParamGridsPage& Params() { return *params_; }

    // ---- actions ----
    void actHelpExecute();
    void actIsuseExecute();
    void actUnuseExecute();
    void actCopyExecute();
    void actDelExecute();
    void actSaveExecute();
    // Saves the record of a tree node; false for a category node and after a failure.
    bool SaveTask(QTreeWidgetItem* node);
    static std::string BoolToFlag(bool value);

    // ---- key filters of the send-limit edits ----
    void edtSendLimitTimeHSKeyPress(ui::TFlatEdit* sender, QChar& key);
    void edtSendLimitTimeHSKeyDown(ui::TFlatEdit* sender, int& key);
    void edtSendLimitTimeMSKeyPress(ui::TFlatEdit* sender, QChar& key);
    void edtSendLimitTimeMSKeyDown(ui::TFlatEdit* sender, int& key);
    void edtSendLimitDateKeyPress(QChar& key);
    // The edits show no context menu.
    static void SuppressContextPopup(QWidget* edit);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SwitchUse(bool enable);
    bool SaveMasterTask(TSmsTask& master);
    bool SaveSubTask(TVeltoTask& task);
    // The save, planned before it writes: the records as the controls have them, and the
    // statements with their values.
    void FillMasterTask(TSmsTask& master) const;
    void FillSubTask(TVeltoTask& task) const;
    templates::TableValues MasterTaskValues(const TSmsTask& master);
    templates::SaveStatement SubTaskStatement(const TVeltoTask& task);
    templates::EditedField SubTaskField(const std::string& column);
    bool MasterRowStored(int32_t smsid);
    bool CallSaveDsTask(const TSmsTask& master);
    // The first value too long for its column refuses the save: shown, logged, and its
    // field brought to view with the focus in it.
    bool RefuseTooLong(const templates::TableValues& values, const std::string& refusedHead);
    bool RefuseTooLong(const templates::SaveStatements& statements, const std::string& refusedHead);
    // Runs the statements in order; the first failure is reported by its statement and
    // ends the run.
    bool RunStatements(const templates::SaveStatements& statements);
    // Runs the save's statements in one transaction; "保存成功！" when they all ran. A save
    // that failed on a lost connection brings the host's connection back.
    bool RunInTransaction(const std::function<bool()>& statements, const char* errorHead);
    void ReconnectAfterLostSave();
    TServiceLog* Log() const;
    // Runs a statement on qryShared: closed, replaced, executed; the rows it touched.
    int64_t ExecShared(const std::string& sql, const db::Params& params);

    // The controls and their layout (no data).
    void BuildControls();
    QWidget* BuildToolbar();
    QWidget* BuildPropertyPage();
    QWidget* BuildLimitPage();
    QWidget* BuildTaskPropertyPage();
    void AttachQuoteGuards();
    // Which record field each editing control feeds.
    void WatchFieldEdits();
    void AttachLimitKeyFilters();
    void FormShow();

    // Fills one customer-level list from a statement; false when it failed (logged and shown).
    bool LoadCustLevelList(QListWidget* list, const std::string& sql, const std::string& failureText);
    void ShowToolbarItem(QAction* item, bool shown);
    // The handlers of the page controls that keep pages in view together.
    void AttachPageHandlers();
    // The record of the selected template-tree node when it is a sub-template or category.
    TVeltoTask* SelectedVeltoTask() const;

    std::unique_ptr<templates::ChannelListPage> channels_;
    std::unique_ptr<templates::ContentPage> content_;
    std::unique_ptr<templates::ParamGridsPage> params_;
    std::unique_ptr<templates::WxMacroPage> wechat_;
    std::vector<std::unique_ptr<TDepart>> departs_;
    // The database's message of the save's failing step; empty when none failed that way.
    std::string saveError_;
};
