// The macro tree of the selected sub-template, its insert menu, and the SMS content
// editor: counting, colouring known macros, and writing edits back into the record the
// selected macro node stands for.
#include <QSignalBlocker>

#include "shared/host_data_module.h"
#include "shared/service_log.h"
#include "shared/string_mgr.h"
#include "shared/text_trim.h"
#include "templates/content/content_colouring.h"
#include "templates/content/macro_tree_node.h"
#include "templates/content/message_char_count.h"
#include "templates/model/record_fields.h"
#include "templates/model/velto_task.h"
#include "ui/message_box.h"
#include "ui/sql_wait_cursor.h"
#include "velto_task_form.h"

using templates::IntegerField;
using templates::TextField;

namespace {

// A general macro (l_taskid 0) with l_parent below this goes on the first level; from this value
// on it needs l_parent equal to the sub-template's number.
constexpr int kFirstLevelParentLimit = 10000;

// Rows that may have children, and rows that have none, of one statement; kind filters the
// rows further (the sub-template's number and, for children, the parent's serial).
std::string MacroUnion(const std::string& restriction) {
    const std::string columns =
        "t1.l_taskid, t1.c_macro, t1.c_describe, t1.c_content, t1.c_type, t1.l_serial, t1.l_parent";
    const std::string hasChild =
        "exists (select 1 from tsms_taskmacrods where l_parent = t1.l_serial and l_taskid = t1.l_taskid)";
    // The halves exclude each other, so union all yields no row twice. Types 2 and 3, and rows
    // with children, get l_haschild 1; types 0, 1 or null without children get 0; another type
    // without children appears in neither. restriction is appended to both halves and must begin
    // with " and ".
    return "select " + columns + ", 1 as l_haschild from tsms_taskmacrods t1 where ((nvl(t1.c_type, '0') in ('2', "
           "'3')) or " + hasChild + ")" + restriction + " union all select " + columns +
           ", 0 as l_haschild from tsms_taskmacrods t1 where nvl(t1.c_type, '0') in ('1', '0') and not " + hasChild +
           restriction;
}

// Counts the rows that MacroUnion would give l_haschild 1 for this sub-template and the general
// macros. LoadMacroTree uses the number to bound its queue.
std::string CapacitySql(int smsid) {
    return "select count(1) as iCnt from tsms_taskmacrods t1 where ((nvl(t1.c_type, '1') in ('2', '3')) or exists "
           "(select 1 from tsms_taskmacrods where l_parent = t1.l_serial and l_taskid = t1.l_taskid)) and "
           "t1.l_taskid in (0, " + std::to_string(smsid) + ")";
}

// Returns macros of every depth, not just the first; LoadMacroTree picks the first level out of
// them. Type 3 is left out here but kept by ChildrenSql, where it triggers the expansion into
// general macros.
std::string FirstLevelSql(int smsid) {
    return "select * from (" + MacroUnion(" and t1.l_taskid in (0, " + std::to_string(smsid) + ")") +
           ") t where nvl(t.c_type, '1') <> '3' order by t.l_taskid";
}

std::string ChildrenSql(int serial, int smsid) {
    return "select * from (" +
           MacroUnion(" and t1.l_parent = " + std::to_string(serial) + " and t1.l_taskid in (0, " +
                      std::to_string(smsid) + ")") +
           ") t order by t.l_serial";
}

constexpr char kGeneralMacrosSql[] =
    "SELECT L_TASKID,C_MACRO,C_DESCRIBE,C_CONTENT,C_TYPE,L_SERIAL,L_PARENT FROM TSMS_TASKMACRODS WHERE L_TASKID = 0 "
    "order by L_SERIAL,c_describe";

// Reads only the columns that MacroUnion and kGeneralMacrosSql have in common. l_haschild is
// missing from the latter, so callers that need it read it themselves.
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

// Returns normally, so after a failed step LoadMacroTree carries on with what it has.
void TfrmVeltoTask::ReportMacroTreeError(const std::string& boxText, const std::string& logText) {
    servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, logText);
    ui::ShowMessage(boxText, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
}

void TfrmVeltoTask::SetMacroNodeImages(MacroTreeNode* node) {
    if (node->IsFormatMacro())
        node->SetImages(imagelsttask, 2, 3);
    else
        node->SetImages(imagelsttask, 13, 14);
}

QAction* TfrmVeltoTask::AddMacroMenuItem(const TDsMacroItem& item) {
    const char* pattern = IsFormat(item) ? "插入格式宏[%1 - %2]" : "插入宏[%1 - %2]";
    // The two-argument arg() fills both places in one pass, so a "%2" inside a description stays
    // as it is.
    QAction* action = pmMacro->addAction(QIcon(imgTask.Image(12)),
                                         QString::fromUtf8(pattern).arg(Q(item.c_describe), Q(item.c_macro)));
    // InsertMacro inserts the tooltip, so it must be the bare macro without the caption around it.
    action->setToolTip(Q(item.c_macro));
    connect(action, &QAction::triggered, this, [this, action] { InsertMacro(action); });
    return action;
}

// Builds the tree level by level: the root, the first-level macros, then the children of each
// queued node. A category returns before anything is cleared, leaving the previous tree, menu and
// macro list in place.
void TfrmVeltoTask::LoadMacroTree(TVeltoTask* task) {
    const int smsid = task->l_smsid;
    if (task->IsCategory()) return;
    Macros.Clear();
    pmMacro->clear();
    tvmacro->clear();
    ui::SqlWaitCursor wait;
    // The root holds its own copy of the task, so content typed while it is selected changes that
    // copy and not the caller's task.
    auto* root = new MacroTreeNode(std::make_unique<TVeltoTask>(*task), Q(task->c_taskname));
    root->SetImages(imagelsttask, 0, 0);
    tvmacro->addTopLevelItem(root);

    db::Connection* connection = velto::HostPlatformConnection(Host);
    db::Query query(connection);
    // Stays 0 when the count fails. A single queued node then exceeds it, so no children are
    // loaded, though the first level still appears.
    size_t capacity = 0;
    try {
        query.SetSQL(CapacitySql(smsid));
        query.Open();
        capacity = size_t(query.FieldByName("icnt").AsInteger());
    } catch (const std::exception& e) {
        ReportMacroTreeError(std::string("初始化直销短信第一步出错：") + e.what(),
                             std::string("初始化直销短信模板第一步出错：") + e.what());
    }

    // Nodes whose children are still to be read. The loop below appends while it walks the list,
    // so it goes by index: growth could invalidate an iterator.
    std::vector<MacroTreeNode*> queued;
    try {
        query.Close();
        query.SetSQL(FirstLevelSql(smsid));
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            // Every row is kept in Macros, also one that gets no node here, because the colouring
            // looks its tokens up there.
            TDsMacroItem* item = Macros.Add();
            ReadMacro(query, *item);
            // For sub-template 12000, a general macro with l_parent 500 is shown; one with
            // l_parent 10500 is not and can only appear below a parent with that serial.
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
        MacroTreeNode* parent = queued[next];
        // A type 3 row gets no node of its own. It only sets this flag, so several such rows under
        // one parent bring in the general macros once, behind the ordinary children.
        bool virtualMet = false;
        try {
            query.Close();
            query.SetSQL(ChildrenSql(parent->MacroItem()->l_serial, smsid));
            query.Open();
            for (query.First(); !query.Eof(); query.Next()) {
                if (TextField(query, "c_type") == "3") {
                    virtualMet = true;
                    continue;
                }
                std::unique_ptr<TDsMacroItem> item = MacroOf(query);
                // Taken before the call that moves item: the order in which arguments are
                // evaluated is not fixed, and the pointer could already be empty.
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
                // This statement has no l_haschild, so the type decides: only format macros are
                // queued for children.
                if (node->IsFormatMacro()) queued.push_back(node);
            }
        } catch (const std::exception& e) {
            const std::string text = std::string("初始化直销短信模板[添加虚拟化宏时]出错：") + e.what();
            ReportMacroTreeError(text, text);
        }
    }
    // Done last because tvmacroChange builds the insert menu from the selected node's children,
    // which must be in place by then.
    tvmacro->setCurrentItem(root);
}

void TfrmVeltoTask::tvmacroChange(QTreeWidgetItem* item) {
    const MacroTreeNode* node = MacroTreeNode::Of(item);
    if (!node) return;
    const bool root = item == tvmacro->topLevelItem(0) && node->VeltoTask();
    // While this is set, redtTaskContentChange colours the new text but does not write it back to
    // the record it came from.
    Loading = true;
    if (root)
        SetContentText(redtTaskContent, node->VeltoTask()->c_content);
    else if (node->IsFormatMacro())
        SetContentText(redtTaskContent, node->MacroItem()->c_content);
    Loading = false;
    pmMacro->clear();
    // For a plain macro the editor keeps the text it had and the insert menu stays empty.
    if (!root && !node->IsFormatMacro()) return;
    for (int i = 0; i < item->childCount(); ++i)
        if (const MacroTreeNode* child = MacroTreeNode::Of(item->child(i)); child && child->MacroItem())
            AddMacroMenuItem(*child->MacroItem());
}

// A text set anew loses its colours, also when it is the text the handler saw last. It is
// no edit of the operator's: it keeps its quotes and cannot be undone.
void TfrmVeltoTask::SetContentText(ui::TRichEdit* edit, const std::string& text) {
    // The scope and the cleared last text must both be in place before setPlainText, since the
    // change handler runs during that call.
    const templates::FieldEdits::Showing showing(Edits);
    (edit == redtTaskContentWX ? LastContentTextWX : LastContentText).clear();
    edit->setPlainText(Q(text));
    edit->document()->clearUndoRedoStacks();
}

void TfrmVeltoTask::ShowContentCount(QWidget* page, const char* caption, const std::string& text) {
    pgcContent->setTabText(pgcContent->indexOf(page), QString::fromUtf8(caption) + "（当前字数：" +
                                                          QString::number(templates::MessageCharCount(text)) + "）");
}

// Runs in a fixed order: strip quotes from operator input, refresh the count, recolour, then store
// the text in the selected node's record. The count comes before the early return, so it is
// refreshed even when the text is unchanged.
void TfrmVeltoTask::redtTaskContentChange() {
    if (!Edits.IsShowing()) TStringMgr::StripQuotes(redtTaskContent);
    const QString shown = redtTaskContent->toPlainText();
    const std::string text = shown.toStdString();
    ShowContentCount(tsContent_dx, "短信模板内容", text);
    // Qt reports a mere format change as a text change too; equal text needs neither new colours
    // nor another write.
    if (text == LastContentText) return;
    LastContentText = text;
    {
        // Colouring would otherwise signal a change of its own, re-entering this handler and
        // looking like an operator's edit to a FieldEdits watch on the editor.
        const QSignalBlocker quiet(redtTaskContent);
        templates::CaretKeeper caret(redtTaskContent);
        templates::ContentColours colours(redtTaskContent);
        templates::ColourSmsMacros(colours, shown, Macros);
        colours.Apply();
        caret.Restore();
    }
    if (Loading) return;
    const MacroTreeNode* node = MacroTreeNode::Of(tvmacro->currentItem());
    if (!node) return;
    // The record gets the trimmed text while the editor keeps what was typed. With a plain macro
    // selected nothing is stored.
    if (TVeltoTask* task = node->VeltoTask())
        task->c_content = velto::TrimBlanksAndControls(text);
    else if (node->IsFormatMacro())
        node->MacroItem()->c_content = velto::TrimBlanksAndControls(text);
}

// Inserts at the caret, replacing a selection. Any page other than the SMS one sends the macro to
// the WeChat editor.
void TfrmVeltoTask::InsertMacro(QAction* item) {
    ui::TRichEdit* edit = pgcContent->currentWidget() == tsContent_dx ? redtTaskContent : redtTaskContentWX;
    edit->insertPlainText(item->toolTip());
}
