/*
 * Loads a sub-template's macros into a tree, shows the selected node's text in the SMS editor and
 * writes edits back into that node's record. LoadMacroTree fills Macros and the tree and then
 * selects the root; the selection runs tvmacroChange, which sets the editor's text, and that
 * change runs redtTaskContentChange, which counts, colours and stores. Loading and the Showing
 * guard tell texts set by the program from the operator's edits. The save collects its values from
 * the tree's records and the WeChat editor. Both handlers run only after AttachContentHandlers.
 */
#include "content_page.h"

#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "db/query.h"
#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "shared/text/string_mgr.h"
#include "shared/text/text_trim.h"
#include "templates/content/content_colouring.h"
#include "templates/content/macro_tree_node.h"
#include "templates/content/message_char_count.h"
#include "templates/controls/named_controls.h"
#include "templates/model/record_fields.h"
#include "ui/message_box.h"
#include "ui/sql_wait_cursor.h"

namespace templates {

namespace {

// A general macro (l_taskid 0) stands at the first level when its l_parent is below this: 9999 is
// shown there, 10000 is not unless it is the sub-template's own number.
constexpr int kFirstLevelParentLimit = 10000;

// Only c_content is written; the other parameters find the row, and a row whose c_type is not '2'
// stays untouched. The parameter names must match those that FormatMacroStatements binds.
constexpr char kFormatMacroSql[] =
    "update tsms_taskmacrods set c_content = :c_content where c_type = '2' and c_macro = :c_macro and l_serial = "
    ":l_serial and l_taskid = :l_taskid";

// Rows that may have children, and rows that have none, of one statement; kind filters the
// rows further (the sub-template's number and, for children, the parent's serial).
std::string MacroUnion(const std::string& restriction) {
    const std::string columns =
        "t1.l_taskid, t1.c_macro, t1.c_describe, t1.c_content, t1.c_type, t1.l_serial, t1.l_parent";
    const std::string hasChild =
        "exists (select 1 from tsms_taskmacrods where l_parent = t1.l_serial and l_taskid = t1.l_taskid)";
    // The two halves exclude each other, so union all repeats no row. Type '2' or '3' reports
    // l_haschild 1 even without children; a null type counts as '0' and reports 1 only when a
    // child exists. The restriction is appended to both halves and has to begin with " and ".
    return "select " + columns + ", 1 as l_haschild from tsms_taskmacrods t1 where ((nvl(t1.c_type, '0') in ('2', "
           "'3')) or " + hasChild + ")" + restriction + " union all select " + columns +
           ", 0 as l_haschild from tsms_taskmacrods t1 where nvl(t1.c_type, '0') in ('1', '0') and not " + hasChild +
           restriction;
}

// Counts the rows that MacroUnion marks with l_haschild 1, as the bound for the tree walk. A null
// type becomes '1' here and '0' there; neither is '2' or '3', so the same rows are selected.
std::string CapacitySql(int smsid) {
    return "select count(1) as iCnt from tsms_taskmacrods t1 where ((nvl(t1.c_type, '1') in ('2', '3')) or exists "
           "(select 1 from tsms_taskmacrods where l_parent = t1.l_serial and l_taskid = t1.l_taskid)) and "
           "t1.l_taskid in (0, " + std::to_string(smsid) + ")";
}

// Does not filter by parent, so macros of every level come back and LoadMacroTree picks out the
// first level itself.
std::string FirstLevelSql(int smsid) {
    return "select * from (" + MacroUnion(" and t1.l_taskid in (0, " + std::to_string(smsid) + ")") +
           ") t where nvl(t.c_type, '1') <> '3' order by t.l_taskid";
}

// Keeps type '3' rows, unlike FirstLevelSql, because LoadMacroTree has to meet them to add the
// general macros.
std::string ChildrenSql(int serial, int smsid) {
    return "select * from (" +
           MacroUnion(" and t1.l_parent = " + std::to_string(serial) + " and t1.l_taskid in (0, " +
                      std::to_string(smsid) + ")") +
           ") t order by t.l_serial";
}

// Has no l_haschild column, so LoadMacroTree decides by type which of these rows to queue for
// children.
constexpr char kGeneralMacrosSql[] =
    "SELECT L_TASKID,C_MACRO,C_DESCRIBE,C_CONTENT,C_TYPE,L_SERIAL,L_PARENT FROM TSMS_TASKMACRODS WHERE L_TASKID = 0 "
    "order by L_SERIAL,c_describe";

void ReadMacro(const db::DataSet& row, TDsMacroItem& item) {
    item.l_taskid = IntegerField(row, "l_taskid");
    item.c_macro = TextField(row, "c_macro");
    item.c_describe = TextField(row, "c_describe");
    item.c_content = TextField(row, "c_content");
    item.c_type = TextField(row, "c_type");
    item.l_serial = IntegerField(row, "l_serial");
    item.l_parent = IntegerField(row, "l_parent");
}

std::unique_ptr<TDsMacroItem> MacroOf(const db::DataSet& row) {
    auto item = std::make_unique<TDsMacroItem>();
    ReadMacro(row, *item);
    return item;
}

bool IsFormat(const TDsMacroItem& item) { return item.c_type == "2"; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ContentPage::ContentPage(THostContext* host, FieldEdits& edits, PageTurner& turner, QWidget* window,
                         const ImageList& menuImages)
    : TemplatePage(host, edits, turner, nullptr), window_(window), menuImages_(menuImages) {
    pnlTaskLft = Named(new QWidget, "pnlTaskLft");
    tvmacro = Named(new QTreeWidget, "tvmacro");
    Splitter_CV2 = Named(new TSplitter_CV, "Splitter_CV2");
    pmMacro = Named(new QMenu(window), "pmMacro");
    pgcContent = Named(new QTabWidget, "pgcContent");
    tsContent_dx = Page("tsContent_dx");
    redtTaskContent = Named(new ui::TRichEdit, "redtTaskContent");
    tsContent_wx = Page("tsContent_wx");
    tbWxContent = Named(new QToolBar, "tbWxContent");
    tbsbmntmInsertWXMacro = Named(new QMenu(QStringLiteral("插入微信宏"), window), "tbsbmntmInsertWXMacro");
    redtTaskContentWX = Named(new ui::TRichEdit, "redtTaskContentWX");
    // The SMS content and format macros are not watched: the SMS editor writes the
    // operator's edits into the shown records itself (never while it only shows them).
    Edits.Watch(redtTaskContentWX, &QTextEdit::textChanged, {"c_wxsmscontent"});
    // The key hook sees typed characters only; text pasted or inserted into the SMS editor goes
    // through StripQuotes in redtTaskContentChange.
    for (ui::TRichEdit* edit : {redtTaskContent, redtTaskContentWX})
        edit->OnKeyPress = [](QChar& key) { TStringMgr::BlockQuoteKey(key); };
}

ContentPage::~ContentPage() { Macros.Clear(); }

QHBoxLayout* ContentPage::BuildRow() {
    auto* contentRow = new QHBoxLayout;
    contentRow->setSpacing(0);
    pnlTaskLft->setFixedWidth(180);
    auto* macroColumn = new QVBoxLayout(pnlTaskLft);
    macroColumn->setContentsMargins(0, 0, 0, 0);
    macroColumn->addWidget(Label("模板宏分层树"));
    tvmacro->setHeaderHidden(true);
    tvmacro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    macroColumn->addWidget(tvmacro);
    contentRow->addWidget(pnlTaskLft);
    Splitter_CV2->LeftContrl = pnlTaskLft;
    contentRow->addWidget(Splitter_CV2);

    redtTaskContent->setAcceptRichText(false);
    auto* smsColumn = new QVBoxLayout(tsContent_dx);
    smsColumn->setContentsMargins(0, 0, 0, 0);
    smsColumn->addWidget(redtTaskContent);
    auto* wxColumn = new QVBoxLayout(tsContent_wx);
    wxColumn->setContentsMargins(0, 0, 0, 0);
    wxColumn->setSpacing(0);
    auto* insertButton = Named(new QToolButton, "tbsbInsert");
    insertButton->setText(QStringLiteral("插入>"));
    insertButton->setPopupMode(QToolButton::InstantPopup);
    auto* insertMenu = new QMenu(insertButton);
    insertMenu->addMenu(tbsbmntmInsertWXMacro);
    insertButton->setMenu(insertMenu);
    tbWxContent->addWidget(insertButton);
    wxColumn->addWidget(tbWxContent);
    redtTaskContentWX->setAcceptRichText(false);
    wxColumn->addWidget(redtTaskContentWX);
    pgcContent->addTab(tsContent_dx, QStringLiteral("短信模板内容"));
    pgcContent->addTab(tsContent_wx, QStringLiteral("微信生成模板内容"));
    for (ui::TRichEdit* edit : {redtTaskContent, redtTaskContentWX}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // Qt reports this position in viewport coordinates for a scroll area, hence the mapping
        // through viewport(). Both editors open the same menu; InsertMacro finds its target by the
        // current tab.
        QObject::connect(edit, &QWidget::customContextMenuRequested, this,
                         [this, edit](const QPoint& at) { pmMacro->popup(edit->viewport()->mapToGlobal(at)); });
    }
    for (ui::TRichEdit* edit : {redtTaskContent, redtTaskContentWX}) edit->setFont(ContentFont(window_->font()));
    contentRow->addWidget(pgcContent, 1);
    return contentRow;
}

void ContentPage::AttachContentHandlers() {
    QObject::connect(tvmacro, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* node) { tvmacroChange(node); });
    QObject::connect(redtTaskContent, &QTextEdit::textChanged, this, [this] { redtTaskContentChange(); });
}

void ContentPage::ReportMacroTreeError(const std::string& boxText, const std::string& logText) {
    servicelog::LogToFile(Log(), logText);
    ui::ShowMessage(boxText, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
}

void ContentPage::SetMacroNodeImages(MacroTreeNode* node) {
    if (node->IsFormatMacro())
        node->SetImages(imagelsttask, 2, 3);
    else
        node->SetImages(imagelsttask, 13, 14);
}

QAction* ContentPage::AddMacroMenuItem(const TDsMacroItem& item) {
    const char* pattern = IsFormat(item) ? "插入格式宏[%1 - %2]" : "插入宏[%1 - %2]";
    QAction* action = pmMacro->addAction(QIcon(menuImages_.Image(12)),
                                         QString::fromUtf8(pattern).arg(Q(item.c_describe), Q(item.c_macro)));
    // The tooltip carries the bare macro text, which InsertMacro reads back; the caption is only
    // for display.
    action->setToolTip(Q(item.c_macro));
    QObject::connect(action, &QAction::triggered, this, [this, action] { InsertMacro(action); });
    return action;
}

// Works in three steps: the count that bounds the walk, the first level, then the children of each
// queued node. A failed query is reported and the work goes on, so the tree may end up partial. A
// category returns before anything is cleared.
void ContentPage::LoadMacroTree(TVeltoTask* task) {
    const int smsid = task->l_smsid;
    if (task->IsCategory()) return;
    // First-level nodes hold bare pointers to the items of Macros, so list and tree are emptied
    // together; nothing in between may read an old node's MacroItem().
    Macros.Clear();
    pmMacro->clear();
    tvmacro->clear();
    ui::SqlWaitCursor wait;
    auto* root = new MacroTreeNode(std::make_unique<TVeltoTask>(*task), Q(task->c_taskname));
    root->SetImages(imagelsttask, 0, 0);
    tvmacro->addTopLevelItem(root);

    db::Connection* connection = velto::HostPlatformConnection(Host);
    db::Query query(connection);
    // Stays 0 when the count fails; a single queued node then already exceeds it, and the tree
    // ends at the first level.
    size_t capacity = 0;
    try {
        query.SetSQL(CapacitySql(smsid));
        query.Open();
        capacity = size_t(query.FieldByName("icnt").AsInteger());
    } catch (const std::exception& e) {
        ReportMacroTreeError(std::string("初始化直销短信第一步出错：") + e.what(),
                             std::string("初始化直销短信模板第一步出错：") + e.what());
    }

    std::vector<MacroTreeNode*> queued;
    try {
        query.Close();
        query.SetSQL(FirstLevelSql(smsid));
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            // Each fetched row enters Macros, even one that gets no first-level node, because
            // ColourSmsMacros recognises only the macros held there.
            TDsMacroItem* item = Macros.Add();
            ReadMacro(query, *item);
            // With smsid 50, a macro with l_parent 50 is shown, and so is a general one with
            // l_parent 7. A macro of sub-template 50 with l_parent 7 is not; it is left to the
            // child queries.
            const bool shown = item->l_parent == smsid || (item->l_taskid == 0 && item->l_parent < kFirstLevelParentLimit);
            if (!shown) continue;
            AddMacroMenuItem(*item);
            auto* node = new MacroTreeNode(item, Q(item->c_macro));
            root->addChild(node);
            if (query.FieldByName("l_haschild").AsInteger() == 1) queued.push_back(node);
            SetMacroNodeImages(node);
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化直销短信模板第一层宏出错：") + e.what();
        ReportMacroTreeError(text, text);
    }

    // Breadth first; more queued nodes than macros that can have children means cyclic data.
    for (size_t next = 0; next < queued.size() && queued.size() <= capacity; ++next) {
        // queued grows while it is walked, which is why it is indexed. Children join at the end,
        // so one level is finished before the next begins. With capacity 5, a sixth queued node
        // stops the walk.
        MacroTreeNode* parent = queued[next];
        bool virtualMet = false;
        try {
            query.Close();
            query.SetSQL(ChildrenSql(parent->MacroItem()->l_serial, smsid));
            query.Open();
            for (query.First(); !query.Eof(); query.Next()) {
                if (TextField(query, "c_type") == "3") {
                    // A virtual macro gets no node of its own. Several under one parent only set
                    // the flag again, so the general macros are added there once.
                    virtualMet = true;
                    continue;
                }
                std::unique_ptr<TDsMacroItem> item = MacroOf(query);
                // The text is taken before the item is moved; read inside the constructor call, it
                // could come through an already emptied pointer.
                const QString text = Q(item->c_macro);
                auto* node = new MacroTreeNode(std::move(item), text);
                parent->addChild(node);
                if (query.FieldByName("l_haschild").AsInteger() == 1) queued.push_back(node);
                SetMacroNodeImages(node);
            }
        } catch (const std::exception& e) {
            const std::string text = std::string("初始化直销短信模板宏出错：") + e.what();
            ReportMacroTreeError(text, text);
        }
        if (!virtualMet) continue;
        // A virtual macro stands for every general macro.
        try {
            db::Query general(connection);
            general.SetSQL(kGeneralMacrosSql);
            general.Open();
            for (general.First(); !general.Eof(); general.Next()) {
                std::unique_ptr<TDsMacroItem> item = MacroOf(general);
                const QString text = Q(item->c_macro);
                auto* node = new MacroTreeNode(std::move(item), text);
                parent->addChild(node);
                SetMacroNodeImages(node);
                if (node->IsFormatMacro()) queued.push_back(node);
            }
        } catch (const std::exception& e) {
            const std::string text = std::string("初始化直销短信模板[添加虚拟化宏时]出错：") + e.what();
            ReportMacroTreeError(text, text);
        }
    }
    // Comes last because tvmacroChange refills the menu from the root's children, which have to
    // exist by then.
    tvmacro->setCurrentItem(root);
}

// Shows the node's text and rebuilds the menu from its children. A plain macro leaves the editor's
// text as it is and the menu empty. Clearing the tree reports a null item, which returns at once.
void ContentPage::tvmacroChange(QTreeWidgetItem* item) {
    const MacroTreeNode* node = MacroTreeNode::Of(item);
    if (!node) return;
    const bool root = item == tvmacro->topLevelItem(0) && node->VeltoTask();
    // Setting the text runs redtTaskContentChange while this node is already current. Without
    // Loading, the handler would store the trimmed text in the node although nobody edited it.
    Loading = true;
    if (root)
        SetContentText(redtTaskContent, node->VeltoTask()->c_content);
    else if (node->IsFormatMacro())
        SetContentText(redtTaskContent, node->MacroItem()->c_content);
    Loading = false;
    pmMacro->clear();
    if (!root && !node->IsFormatMacro()) return;
    for (int i = 0; i < item->childCount(); ++i)
        if (const MacroTreeNode* child = MacroTreeNode::Of(item->child(i)); child && child->MacroItem())
            AddMacroMenuItem(*child->MacroItem());
}

// A text set anew loses its colours, also when it is the text the handler saw last. It is
// no edit of the operator's: it keeps its quotes and cannot be undone.
void ContentPage::SetContentText(ui::TRichEdit* edit, const std::string& text) {
    // Has to outlive setPlainText, whose change handler asks IsShowing() before it strips quotes.
    const FieldEdits::Showing showing(Edits);
    (edit == redtTaskContentWX ? LastContentTextWX : LastContentText).clear();
    edit->setPlainText(Q(text));
    edit->document()->clearUndoRedoStacks();
}

void ContentPage::ShowContentCount(QWidget* page, const char* caption, const std::string& text) {
    pgcContent->setTabText(pgcContent->indexOf(page), QString::fromUtf8(caption) + "（当前字数：" +
                                                          QString::number(MessageCharCount(text)) + "）");
}

// The count is refreshed on each change; colouring and storing are skipped when the text equals
// the last one processed. Quotes are stripped before the text is read, so count, colours and
// record agree.
void ContentPage::redtTaskContentChange() {
    if (!Edits.IsShowing()) TStringMgr::StripQuotes(redtTaskContent);
    const QString shown = redtTaskContent->toPlainText();
    const std::string text = shown.toStdString();
    ShowContentCount(tsContent_dx, "短信模板内容", text);
    if (text == LastContentText) return;
    LastContentText = text;
    {
        // Laying out the document again can make the editor report a text change; blocked, that
        // does not re-enter this handler.
        const QSignalBlocker quiet(redtTaskContent);
        CaretKeeper caret(redtTaskContent);
        ContentColours colours(redtTaskContent);
        ColourSmsMacros(colours, shown, Macros);
        colours.Apply();
        caret.Restore();
    }
    if (Loading) return;
    const MacroTreeNode* node = MacroTreeNode::Of(tvmacro->currentItem());
    if (!node) return;
    // The root's record is a copy, so the task given to LoadMacroTree stays as it was; FillSubTask
    // fetches the edit for the save.
    if (TVeltoTask* task = node->VeltoTask())
        task->c_content = velto::TrimBlanksAndControls(text);
    else if (node->IsFormatMacro())
        SetFormatMacroContent(*node->MacroItem(), velto::TrimBlanksAndControls(text));
}

// A general macro stands in the tree once at the first level and again under each virtual
// macro: every copy takes the edit, so that none of them stores the text it was loaded with.
void ContentPage::SetFormatMacroContent(const TDsMacroItem& edited, const std::string& content) {
    // The same pair finds the row in kFormatMacroSql. A general format macro (0, 12) that stands
    // at the first level and under two virtual macros is met three times and takes the content
    // each time.
    const std::pair<int32_t, int32_t> key{edited.l_taskid, edited.l_serial};
    for (QTreeWidgetItemIterator it(tvmacro); *it; ++it)
        if (const MacroTreeNode* node = MacroTreeNode::Of(*it); node && node->IsFormatMacro())
            if (TDsMacroItem* item = node->MacroItem(); std::pair{item->l_taskid, item->l_serial} == key)
                item->c_content = content;
}

// The text goes in at the caret and replaces a selection. In the SMS editor this raises
// textChanged, so an inserted macro is counted, coloured and stored like typed text.
void ContentPage::InsertMacro(QAction* item) {
    ui::TRichEdit* edit = pgcContent->currentWidget() == tsContent_dx ? redtTaskContent : redtTaskContentWX;
    edit->insertPlainText(item->toolTip());
}

void ContentPage::ClearContent() {
    pgcContent->setTabText(pgcContent->indexOf(tsContent_dx), QStringLiteral("短信模板内容"));
    LastContentText.clear();
    LastContentTextWX.clear();
    {
        // Unblocked, clearing would run redtTaskContentChange, which puts a count back into the
        // caption reset above.
        const QSignalBlocker quiet(redtTaskContent);
        redtTaskContent->clear();
    }
    redtTaskContentWX->clear();
    // With no root left, FormatMacroStatements yields nothing and FillSubTask leaves c_content as
    // it came.
    tvmacro->clear();
}

// Selecting comes first, so that tvmacroChange has put the node's text into the editor before it
// is brought to view.
void ContentPage::ShowMacroNodeText(QTreeWidgetItem* node) {
    tvmacro->setCurrentItem(node);
    Turner.BringToView(redtTaskContent, redtTaskContent);
}

// Format macros in the order of the tree's node list, every level, after its root; a macro
// that stands in the tree more than once is written once.
SaveStatements ContentPage::FormatMacroStatements() {
    SaveStatements statements;
    std::set<std::pair<int32_t, int32_t>> written;
    for (QTreeWidgetItemIterator it(tvmacro); *it; ++it) {
        const MacroTreeNode* node = MacroTreeNode::Of(*it);
        if (*it == tvmacro->topLevelItem(0) || !node || !node->IsFormatMacro()) continue;
        const TDsMacroItem* item = node->MacroItem();
        // insert reports false for a pair already met. Edits reach every copy, so the first one
        // can stand for the rest.
        if (!written.insert({item->l_taskid, item->l_serial}).second) continue;
        QTreeWidgetItem* shown = *it;
        // The callbacks keep bare pointers to the node and its macro, so the statements must be
        // used up before the tree is rebuilt or cleared.
        statements.push_back(
            {kFormatMacroSql,
             {"tsms_taskmacrods",
              {{"c_content", item->c_content},
               {"c_macro", item->c_macro},
               {"l_serial", item->l_serial},
               {"l_taskid", item->l_taskid}},
              [this, item, shown](const std::string&) -> EditedField {
                  return {"格式宏" + item->c_macro, [this, shown] { ShowMacroNodeText(shown); }};
              }},
             [this](const std::string& error) {
                 servicelog::LogToFile(Log(), "保存直销子模板格式化宏出错: " + error);
                 ui::ShowMessage("保存直销子模板格式化宏出错: " + error + "；ssql为：" + kFormatMacroSql, "提示",
                                 ui::Buttons::Ok, ui::Icon::Error);
             },
             true});
    }
    return statements;
}

void ContentPage::FillSubTask(TVeltoTask& task) const {
    // The shown copy of the record takes the operator's content edits, and only those.
    if (const MacroTreeNode* root = MacroTreeNode::Of(tvmacro->topLevelItem(0)); root && root->VeltoTask())
        task.c_content = root->VeltoTask()->c_content;
    // Passed as a function, so the editor's text is read and trimmed only when Take asks for it.
    Edits.Take("c_wxsmscontent", task.c_wxsmscontent,
               [this] { return velto::TrimBlanksAndControls(redtTaskContentWX->toPlainText().toStdString()); });
}

}  // namespace templates
