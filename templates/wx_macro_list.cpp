// The WeChat macro list of the selected sub-template: its table, the extraction from the
// template content, the insert submenu of start and end markers, the generated content's
// colouring, and the colour buttons.
#include <QTextDocumentFragment>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>

#include "db/ascii_case.h"
#include "templates/controls/scoped_flag.h"
#include "shared/host_data_module.h"
#include "shared/service_log.h"
#include "shared/string_mgr.h"
#include "shared/text_trim.h"
#include "task_tree_node.h"
#include "templates/content/content_colouring.h"
#include "templates/wechat/wx_macro_text.h"
#include "ui/message_box.h"
#include "ui/sql_wait_cursor.h"
#include "velto_task_form.h"

namespace {

constexpr char kMacroName[] = "C_WX_MACRONAME";
constexpr char kMacro[] = "C_WX_MACRO";
constexpr char kColor[] = "C_COLOR";
constexpr char kDefaultColor[] = "#173177";

// The column order is a contract: Cell reads by index, so 0 is the name, 1 the macro text and 2
// the colour, and every rows.Add must supply its values in that order.
db::Rows EmptyMacroRows() { return db::Rows({kMacroName, kMacro, kColor}); }

// The list's fields are in the order of EmptyMacroRows.
std::string Cell(const TClientDataSet& list, int row, int field) { return list.Record(row).at(size_t(field)).AsString(); }
std::string MacroText(const TClientDataSet& list, int row) { return Cell(list, row, 1); }

// Lets the window adjust how a cell is painted. It keeps a plain pointer to the window, which
// therefore has to outlive the view's painting.
class WxMacroCellDelegate : public QStyledItemDelegate {
public:
    WxMacroCellDelegate(TfrmVeltoTask* window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The option arrives as const, so the palette is changed in a copy that serves this one
        // cell.
        QStyleOptionViewItem cell(option);
        window_->gridWxMacroDrawColumnCell(cell);
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    TfrmVeltoTask* window_;
};

}  // namespace

// Gives null when the current tree item has no node or its node carries no sub-template; callers
// test for that before touching the list or the database.
TVeltoTask* TfrmVeltoTask::SelectedVeltoTask() const {
    const TaskTreeNode* node = TaskTreeNode::Of(tvVeltoTask->currentItem());
    return node ? node->VeltoTask() : nullptr;
}

// Row order is kept, which makes it the order of the insert submenu and of the first item a
// comparison reports.
templates::MacroList TfrmVeltoTask::WxMacroTexts() const {
    templates::MacroList macros;
    for (int row = 0; row < cdsWxMacro.RecordCount(); ++row) macros.push_back(MacroText(cdsWxMacro, row));
    return macros;
}

// Sets up an empty list and its two visible columns. The macro name is part of the data but gets
// no column. An error while adding columns is logged and shown, and the selection mode and the
// delegate are set all the same.
void TfrmVeltoTask::InitWxMacroList() {
    ui::SqlWaitCursor wait;
    cdsWxMacro.SetData(EmptyMacroRows());
    try {
        // Without this a second call would add the same columns again.
        gridWxMacro->ClearColumns();
        AddWxMacroColumn(kMacro, "宏", 200, false, true);
        AddWxMacroColumn(kColor, "颜色号", 60, false, true);
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化宏列表出错: ") + e.what();
        servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, text);
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Error);
    }
    // Several rows may be selected at once, for the colour button.
    gridWxMacro->View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A Qt view does not take ownership of its delegate, so the view is passed as parent and
    // deletes it.
    gridWxMacro->View()->setItemDelegate(new WxMacroCellDelegate(this, gridWxMacro->View()));
}

int TfrmVeltoTask::AddWxMacroColumn(const std::string& fieldName, const char* caption, int width, bool checkboxes,
                                    bool readOnly) {
    ui::GridColumn column = ui::TextColumn(fieldName, caption, width, Qt::AlignLeft, Qt::AlignHCenter);
    column.Checkbox = checkboxes;
    column.ReadOnly = readOnly;
    gridWxMacro->AddColumn(column);
    // The new column is the last one, so its index is the count less one: 0 for the first column
    // after ClearColumns, 1 for the second.
    return gridWxMacro->ColumnCount() - 1;
}

void TfrmVeltoTask::LoadWxMacros() {
    const TVeltoTask* task = SelectedVeltoTask();
    if (!task) return;
    // Emptied before the query, so that a failed read leaves an empty list and not the macros of
    // the sub-template shown before. WxMacroStatements writes nothing for an empty list, so a save
    // after such a failure keeps the stored rows.
    cdsWxMacro.SetData(EmptyMacroRows());
    try {
        db::Query query(velto::HostPlatformConnection(Host));
        // L_ORDER is written as the row number on saving, so sorting by it brings the list back in
        // the order it was saved in.
        query.SetSQL("select C_WX_MACRO, C_COLOR, C_WX_MACRONAME from TWX_SMSTASKDS_MACRO where L_SMSID = :L_SMSID "
                     "order by L_ORDER");
        query.SetParam("L_SMSID", task->l_smsid);
        query.Open();
        // Rows are collected apart and handed over after the last one, so an error halfway shows
        // no partial list.
        db::Rows rows = EmptyMacroRows();
        for (query.First(); !query.Eof(); query.Next())
            rows.Add({query.FieldByName(kMacroName).AsString(), query.FieldByName(kMacro).AsString(),
                      query.FieldByName(kColor).AsString()});
        cdsWxMacro.SetData(std::move(rows));
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化宏列表出错: ") + e.what();
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, text);
    }
}

// The rows of the sub-template are replaced by the list; an empty list leaves them as
// they are.
templates::SaveStatements TfrmVeltoTask::WxMacroStatements(int32_t smsid) {
    templates::SaveStatements statements;
    if (cdsWxMacro.IsEmpty()) return statements;
    // Builds, for a given row, a function that turns a column name into its caption and an action
    // that leads to that row in the grid. Both lambdas copy the row number, since they are called
    // after the loop variable has moved on, and they use this, so the statements must not outlive
    // the window.
    const auto field = [this](int row) {
        return [this, row](const std::string& column) -> templates::EditedField {
            const char* caption = db::EqualsIgnoreCase(column, kColor)       ? "微信宏颜色"
                                  : db::EqualsIgnoreCase(column, kMacroName) ? "微信宏名称"
                                                                             : "微信宏";
            return {caption, [this, row] {
                        cdsWxMacro.MoveTo(row);
                        Turner.BringToView(gridWxMacro->View(), gridWxMacro->View());
                    }};
        };
    };
    // Has to stand before the inserts, otherwise it would remove the rows just written. It belongs
    // to no single row, so its field action leads to row 0, which exists because the list is not
    // empty here.
    statements.push_back({"delete from TWX_SMSTASKDS_MACRO where L_SMSID = :L_SMSID",
                          {"TWX_SMSTASKDS_MACRO", {{"L_SMSID", smsid}}, field(0)},
                          [this](const std::string& error) {
                              servicelog::LogToFile(Log(), "保存直销子模板属性出错，清除微信宏信息失败: " + error);
                              ui::ShowMessage("清除微信宏信息失败:" + error, "系统提示", ui::Buttons::Ok,
                                              ui::Icon::Error);
                          }});
    // L_ORDER counts from 1: row 0 is stored as 1, row 1 as 2.
    for (int row = 0; row < cdsWxMacro.RecordCount(); ++row)
        statements.push_back(
            {"insert into TWX_SMSTASKDS_MACRO (L_SMSID, L_ORDER, C_WX_MACRO, C_WX_MACRONAME, C_COLOR) values "
             "(:L_SMSID, :L_ORDER, :C_WX_MACRO, :C_WX_MACRONAME, :C_COLOR)",
             {"TWX_SMSTASKDS_MACRO",
              {{"L_SMSID", smsid},
               {"L_ORDER", row + 1},
               {kMacro, MacroText(cdsWxMacro, row)},
               {kMacroName, Cell(cdsWxMacro, row, 0)},
               {kColor, Cell(cdsWxMacro, row, 2)}},
              field(row)},
             [this](const std::string& error) {
                 servicelog::LogToFile(Log(), "保存直销子模板属性出错，保存微信宏信息失败: " + error);
                 ui::ShowMessage("保存直销子模板属性出错，保存微信宏信息失败:" + error, "系统提示", ui::Buttons::Ok,
                                 ui::Icon::Error);
             }});
    return statements;
}

// With no sub-template selected there is nothing to write, and that counts as success.
bool TfrmVeltoTask::SaveWxMacros() {
    const TVeltoTask* task = SelectedVeltoTask();
    return !task || RunStatements(WxMacroStatements(task->l_smsid));
}

// Replaces the list by the placeholders of the template content. The list is set in the last step,
// so leaving early through empty content, no placeholder, a declined question or a duplicate keeps
// the present list.
void TfrmVeltoTask::btnGetWXMarcoClick() {
    const std::string content = velto::TrimBlanksAndControls(edtWxMarco->toPlainText().toStdString());
    if (content.empty()) return;
    const templates::MacroList found = templates::ExtractWxMacros(content);
    if (found.empty()) return;
    if (ui::ShowMessage("提取宏将覆盖当前配置的微信宏，是否继续？", "系统提示", ui::Buttons::YesNo,
                        ui::Icon::Question) != ui::Answer::Yes)
        return;
    std::string duplicate;
    // Each macro may be listed once, because colours are looked up by macro text and CheckWxTask
    // refuses repeated placeholders.
    templates::CompareMacroLists(found, found, "1", duplicate);
    if (!duplicate.empty()) {
        const std::string text = "提取宏失败，存在重复的微信宏：" + duplicate;
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Warning);
        servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, text);
        return;
    }
    // A macro kept from the list keeps its colour.
    db::Rows rows = EmptyMacroRows();
    for (const std::string& macro : found) {
        // If the list holds {{a.DATA}} in "#FF0000" and the content now has {{a.DATA}} and
        // {{b.DATA}}, the first stays "#FF0000" and the second gets "#173177".
        std::string colour = kDefaultColor;
        for (int row = 0; row < cdsWxMacro.RecordCount(); ++row)
            if (MacroText(cdsWxMacro, row) == macro) {
                colour = Cell(cdsWxMacro, row, 2);
                break;
            }
        rows.Add({std::string(), macro, colour});
    }
    cdsWxMacro.SetData(std::move(rows));
}

// Runs each time the submenu is about to open and builds its entries from the list as it stands,
// so a fresh extraction or another sub-template shows without further notice.
void TfrmVeltoTask::tbsbmntmInsertWXMacroClick() {
    QTreeWidgetItem* selected = tvVeltoTask->currentItem();
    if (!selected) {
        ui::ShowMessage("请先选择模板再试！", "提示", ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (!SelectedVeltoTask()) return;
    // QMenu::clear deletes the actions the menu owns, and their connections go with them, so
    // entries and handlers do not pile up.
    content_->tbsbmntmInsertWXMacro->clear();
    for (const std::string& macro : WxMacroTexts()) {
        QAction* item = content_->tbsbmntmInsertWXMacro->addAction(QString::fromStdString(macro));
        connect(item, &QAction::triggered, this, [this, item] { InsertWxMacroItemClick(item); });
    }
}

void TfrmVeltoTask::InsertWxMacroItemClick(QAction* item) {
    const QString macro = item->text();
    // Read before inserting, because insertPlainText replaces the selection. With "hi" selected
    // and {{a.DATA}} chosen the result is "{{a.DATA}}starthi{{a.DATA}}end"; with no selection the
    // two markers stand side by side.
    const QString selected = content_->redtTaskContentWX->textCursor().selection().toPlainText();
    content_->redtTaskContentWX->insertPlainText(macro + "start" + selected + macro + "end");
}

// Runs on every change of the generated content: updates the count, then colours the text anew.
// The count is refreshed even when the text equals the last one, the colouring is not.
void TfrmVeltoTask::redtTaskContentWXChange() {
    // Done before the text is read, so the count and the colouring see the text after this step.
    if (!Edits.IsShowing()) TStringMgr::StripQuotes(content_->redtTaskContentWX);
    const QString shown = content_->redtTaskContentWX->toPlainText();
    const std::string text = shown.toStdString();
    content_->ShowContentCount(content_->tsContent_wx, "微信生成模板内容", text);
    // QTextEdit also reports pure format changes as textChanged; comparing the text keeps those
    // from starting another colouring.
    if (text == content_->LastContentTextWX) return;
    content_->LastContentTextWX = text;
    // Colouring changes formats and would call this handler again from within itself, so the
    // editor's signals are held back until the function ends.
    const QSignalBlocker quiet(content_->redtTaskContentWX);
    templates::CaretKeeper caret(content_->redtTaskContentWX);
    templates::ContentColours colours(content_->redtTaskContentWX);
    templates::ColourSmsMacros(colours, shown, content_->Macros);
    for (const std::string& macro : WxMacroTexts()) {
        MarkWxTag(colours, shown, QString::fromStdString(macro + "start"));
        MarkWxTag(colours, shown, QString::fromStdString(macro + "end"));
    }
    // The marks gathered above reach the editor here, and the caret is put back only afterwards.
    colours.Apply();
    caret.Restore();
}

void TfrmVeltoTask::MarkWxTag(templates::ContentColours& colours, const QString& text, const QString& marker) {
    templates::MarkTag(colours, text, marker);
}

void TfrmVeltoTask::btnWxtopcolorClick() {
    uint32_t colour = 0;
    // The field keeps its text when no colour is chosen.
    if (ui::ChooseColor(colour)) edtWxtopcolor->setText(QString::fromStdString(templates::ColorToHtml(colour)));
}

// Gives all selected rows the same colour. Only the list in memory changes; the table follows when
// WxMacroStatements is run.
void TfrmVeltoTask::btnMarcoColorClick() {
    if (cdsWxMacro.IsEmpty()) return;
    uint32_t colour = 0;
    if (!ui::ChooseColor(colour)) return;
    std::vector<int> rows;
    // Row numbers are copied out before the first write, so the loop does not depend on the live
    // selection while the list changes. Qt promises no order for selected rows, hence the sort;
    // the last row coloured is the one moved to last.
    for (const QModelIndex& index : gridWxMacro->View()->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        cdsWxMacro.MoveTo(row);
        cdsWxMacro.SetFieldValue(kColor, templates::ColorToHtml(colour));
    }
}

// A selected row stands on blue; the grid then draws the cell its own way.
void TfrmVeltoTask::gridWxMacroDrawColumnCell(QStyleOptionViewItem& cell) {
    if (cell.state & QStyle::State_Selected) cell.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
}

// Connects the editor, the buttons, the submenu and the two tab widgets. It needs the widgets to
// exist already, and a second call would make every handler run twice.
void TfrmVeltoTask::AttachContentHandlers() {
    connect(content_->redtTaskContentWX, &QTextEdit::textChanged, this, [this] { redtTaskContentWXChange(); });
    connect(btnGetWXMarco, &QPushButton::clicked, this, [this] { btnGetWXMarcoClick(); });
    connect(content_->tbsbmntmInsertWXMacro, &QMenu::aboutToShow, this, [this] { tbsbmntmInsertWXMacroClick(); });
    connect(btnWxtopcolor, &QPushButton::clicked, this, [this] { btnWxtopcolorClick(); });
    connect(btnMarcoColor, &QPushButton::clicked, this, [this] { btnMarcoColorClick(); });
    // The operator's choice of a page, by click or keyboard, runs the page handlers; the
    // window's own page changes do not, and neither do the handlers' own.
    connect(pcParameter, &QTabWidget::currentChanged, this, [this] {
        if (Turner.Turning()) return;
        // setCurrentWidget emits currentChanged before it returns, so the flag has to be up before
        // the handler runs; the other tab widget's lambda then sees Turning and leaves at once.
        const templates::ScopedFlag own(Turner.TurningFlag());
        pcParameterChange();
    });
    connect(content_->pgcContent, &QTabWidget::currentChanged, this, [this] {
        if (Turner.Turning()) return;
        const templates::ScopedFlag own(Turner.TurningFlag());
        pgcContentChange();
    });
}
