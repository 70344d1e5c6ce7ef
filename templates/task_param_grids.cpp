// The parameter grids of the template window: the sub-template parameters in gridParam
// (edited in the editor frame below it or, for multi-choice rows, in chklstList) and the
// master template's data-format parameters in gridDSTaskParameter.
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdio>

#include "templates/controls/scoped_flag.h"
#include "shared/service_log.h"
#include "shared/text_trim.h"
#include "task_tree_node.h"
#include "templates/model/data_source.h"
#include "templates/params/param_editors.h"
#include "templates/params/task_param_edit_list.h"
#include "ui/message_box.h"
#include "velto_task_form.h"

namespace {

// The C_TYPE of rows edited by ticking items in chklstList instead of in an editor frame.
constexpr const char* kMultiChoice = "5";

// Lets the window adjust a cell's look before the grid draws it its own way.
class DrawColumnCellDelegate : public QStyledItemDelegate {
public:
    // The wrapped delegate is not owned here and has to live as long as this one, since each paint
    // goes through it.
    DrawColumnCellDelegate(QAbstractItemDelegate* gridDefault, std::function<void(QStyleOptionViewItem&)> draw,
                           QObject* parent)
        : QStyledItemDelegate(parent), gridDefault_(gridDefault), draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The option is const, so the change is made on a copy. It has not been through
        // initStyleOption, so draw_ can rely on state and palette but not on the cell's text.
        QStyleOptionViewItem cell(option);
        draw_(cell);
        gridDefault_->paint(painter, cell, index);
    }

private:
    QAbstractItemDelegate* gridDefault_;
    std::function<void(QStyleOptionViewItem&)> draw_;
};

ui::GridColumn ParamColumn(const char* field, const char* title, int width) {
    return ui::TextColumn(field, title, width, Qt::AlignLeft, Qt::AlignCenter);
}

std::string Text(const TClientDataSet& rows, const char* field) { return rows.FieldByName(field).AsString(); }

int32_t Serial(const TClientDataSet& rows) { return int32_t(rows.FieldByName("l_serial").AsInteger()); }

}  // namespace

// Meant to run once, after the grids and chklstList exist: gridParam's columns are added without
// clearing, and a second run would connect the check list twice.
void TfrmVeltoTask::InitParamColumns() {
    gridParam->AddColumn(ParamColumn("C_PARAMNAME", "参数名称", 290));
    gridParam->AddColumn(ParamColumn("C_VALUE", "参数值", 290));
    gridDSTaskParameter->ClearColumns();
    gridDSTaskParameter->AddColumn(ParamColumn("c_describe", "参数名称", 220));
    gridDSTaskParameter->AddColumn(ParamColumn("c_format", "参数值", 80));
    gridDSTaskParameter->AddColumn(ParamColumn("c_valuelist", "描述", 260));

    QTableView* view = gridParam->View();
    // The argument reads the grid's present delegate before setItemDelegate replaces it. The view
    // does not delete a replaced delegate, so the pointer stays usable.
    view->setItemDelegate(new DrawColumnCellDelegate(
        view->itemDelegate(), [this](QStyleOptionViewItem& cell) { gridParamDrawColumnCell(cell); }, view));
    ds = std::make_unique<TDataSource>(cdsParam, *gridParam);
    dsDSTaskParameter = std::make_unique<TDataSource>(cdsDSTaskParameter, *gridDSTaskParameter);
    // BeforeScroll commits the editor into the row being left, and AfterScroll then refills the
    // editor for the row reached. The commit needs the old row to be current still.
    cdsParam.BeforeScroll = [this] { cdsParamBeforeScroll(); };
    cdsParam.AfterScroll = [this] { cdsParamAfterScroll(); };
    cdsDSTaskParameter.BeforeScroll = [this] { cdsDSTaskParameterBeforeScroll(); };
    cdsDSTaskParameter.AfterScroll = [this] { cdsDSTaskParameterAfterScroll(); };
    CheckListEdits.Watch(chklstList, &QListWidget::itemChanged, {"C_VALUE"});
    // Ticking an item selects it, as a click on the platform's check list does.
    connect(chklstList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // chklstListClickCheck finds the ticked item through the selection, so the item has to be
        // selected before the call.
        chklstList->setCurrentItem(item);
        chklstListClickCheck();
    });
}

void TfrmVeltoTask::gridParamDrawColumnCell(QStyleOptionViewItem& cell) {
    if (cell.state & QStyle::State_Selected) cell.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
}

// A master node fills cdsDSTaskParameter and a sub-template node fills cdsParam; the other dataset
// keeps its rows, and a node that is neither loads nothing.
void TfrmVeltoTask::LoadTaskParams(const TaskTreeNode& node) {
    // The longer statement takes at most 122 characters with an 11-character id, plus the
    // terminator. snprintf would cut anything beyond the buffer without an error, so a longer
    // column list needs a larger one.
    char sql[160];
    if (const TSmsTask* master = node.SmsTask()) {
        std::snprintf(sql, sizeof sql, "select * from tsms_task_datafmt t1 \r\nwhere t1.l_smsid = %d \r\norder by t1.l_serial",
                      int(master->l_smsid));
        LoadParamRows(cdsDSTaskParameter, sql, "读取直销模板参数出错：");
    } else if (const TVeltoTask* task = node.VeltoTask()) {
        // Task id 0 brings in the general parameters along with the sub-template's own.
        std::snprintf(sql, sizeof sql,
                      "SELECT L_TASKID,L_SERIAL,C_TYPE,C_PARAMNAME,C_VALUE,C_VALUELIST \r\nFROM TSMS_TASKPARAMDS\r\n"
                      "WHERE L_TASKID IN (0,%d)",
                      int(task->l_smsid));
        LoadParamRows(cdsParam, sql, "读取子直销模板参数出错：");
    }
}

void TfrmVeltoTask::LoadParamRows(TClientDataSet& rows, const std::string& sql, const std::string& failureText) {
    try {
        qryShared->Close();
        qryShared->SetSQL(sql);
        qryShared->Open();
        db::Rows packet = qryShared->AllRows();
        qryShared->Close();
        // The check list belongs to a row of the rows being replaced.
        if (&rows == &cdsParam) chklstListRecord = -1;
        // The rows are replaced only after the whole result was read, so a failing query leaves
        // the previous ones in place. The shared query is already closed and the check list
        // disowned in case the new rows raise scroll events.
        rows.SetData(std::move(packet));
    } catch (const std::exception& e) {
        // Other readers use the same query object, so it is not left open after a failure.
        qryShared->Close();
        const std::string text = failureText + e.what();
        servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, text);
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
    }
}

void TfrmVeltoTask::ShowParamPanel(const std::string& type) {
    const bool multiChoice = type == kMultiChoice;
    pnlParamParent->setVisible(!multiChoice);
    pnlRight->setVisible(multiChoice);
    spliter->setVisible(multiChoice);
}

void TfrmVeltoTask::ShowCurrentParamEditor(QWidget* panel, int32_t serial, const std::string& type,
                                           const std::string& name, const std::string& value,
                                           const std::string& valueList) {
    // Both grids pass their editor through this one pointer, so showing a row of one grid takes
    // the editor away from the other. The result can be null, and the panel then keeps its height.
    CurParamEditor = ShowParamEditor(CurParamEditor, panel, serial, type, name, value, valueList);
    if (CurParamEditor) panel->setFixedHeight(CurParamEditor->GetEditorHeight());
}

void TfrmVeltoTask::cdsParamAfterScroll() {
    // Both grids' handlers share this flag, so a scroll raised while an editor is being filled
    // returns here instead of filling again inside the first call.
    if (InAfterScroll) return;
    const templates::ScopedFlag guard(InAfterScroll);
    const int32_t serial = Serial(cdsParam);
    const std::string name = Text(cdsParam, "C_PARAMNAME");
    const std::string value = Text(cdsParam, "C_VALUE");
    const std::string type = Text(cdsParam, "C_TYPE");
    const std::string valueList = Text(cdsParam, "C_VALUELIST");
    ShowParamPanel(type);
    if (type != kMultiChoice) {
        ShowCurrentParamEditor(pnlParamParent, serial, type, name, value, valueList);
        return;
    }
    // CurParamEditor still holds the frame of an earlier row here, hidden with its panel. The
    // commit branches on the row's type first and so does not read it.
    FillCheckList(value, valueList);
}

// The statement is the platform's parameter configuration, run as stored. Its errors reach
// the move that showed the row; the items added before stay. The list counts as the row's
// only once its statement has run, so a failed fill never replaces the stored value.
void TfrmVeltoTask::FillCheckList(const std::string& value, const std::string& valueList) {
    // Blocked signals keep chklstListClickCheck from running for each item ticked below, where it
    // would move the selection and untick other items.
    const QSignalBlocker filling(chklstList);
    const templates::FieldEdits::Showing showing(CheckListEdits);
    CheckListEdits.Clear();
    chklstList->clear();
    chklstListRecord = -1;
    const std::string statement = velto::TrimBlanksAndControls(valueList);
    if (statement.empty()) {
        // With no statement the list is empty but does belong to the row. There is nothing to
        // tick, so no edit is recorded and the stored value stays.
        chklstListRecord = cdsParam.RecNo();
        return;
    }
    // A query of its own on the same connection leaves the window's shared query untouched.
    db::Query query(qryShared->connection());
    query.SetSQL(statement);
    query.Open();
    chklstListRecord = cdsParam.RecNo();
    const bool anyTicked = !velto::TrimBlanksAndControls(value).empty();
    // The added ";" lets the first code match like the others, because each is looked up with a
    // ";" on both sides. A value "1;13;" becomes ";1;13;", which ticks codes 1 and 13 but not 3.
    const std::string ticked = ";" + value;
    for (query.First(); !query.Eof(); query.Next()) {
        const std::string text = velto::TrimBlanksAndControls(query.Field(0).AsString());
        // Passing the list as parent both appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(QString::fromStdString(text), chklstList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const std::string code = TfrmTaskParamEditList::ChoiceCode(text);
        const bool tick = anyTicked && ticked.find(";" + code + ";") != std::string::npos;
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

// Only a value the operator changed in the editor filled for that row is the row's; a
// choice editor whose stored code is none of its choices holds no value until the operator
// picks one.
bool TfrmVeltoTask::EditorShowsRow(QWidget* panel, int32_t serial) const {
    // The panel is compared as well as the serial, because the two grids read different tables and
    // the same serial can occur in both.
    return CurParamEditor && CurParamEditor->parentWidget() == panel && CurParamEditor->Serial == serial &&
           CurParamEditor->ValueEdited() && CurParamEditor->HoldsValue();
}

// The save calls the commits too, also when there is no row to commit into.
void TfrmVeltoTask::cdsParamBeforeScroll() {
    if (cdsParam.IsEmpty()) return;
    try {
        const std::string type = velto::TrimBlanksAndControls(Text(cdsParam, "C_TYPE"));
        // Only a check list filled for this row, and ticked anew by the operator, gives its value.
        if (type == kMultiChoice) {
            // Ticks left from another row, or from a fill that failed, do not match the record
            // number, and the row keeps its stored value.
            if (chklstListRecord != cdsParam.RecNo() || !CheckListEdits.Edited("C_VALUE")) return;
            std::string value;
            // Codes are joined in list order, each followed by ";": ticked items "1-A" and "3-C"
            // give "1;3;". If the operator unticked everything, the value becomes empty. The
            // closing ";" is what FillCheckList needs to find the last code again.
            for (int i = 0; i < chklstList->count(); ++i)
                if (chklstList->item(i)->checkState() == Qt::Checked)
                    value += TfrmTaskParamEditList::ChoiceCode(chklstList->item(i)->text().toStdString()) + ";";
            cdsParam.SetFieldValue("C_VALUE", value);
        } else if (EditorShowsRow(pnlParamParent, Serial(cdsParam))) {
            cdsParam.SetFieldValue("C_VALUE", CurParamEditor->GetValue());
        }
    } catch (const std::exception& e) {
        // The exception ends here, so the operator sees the message and the move to the other row
        // still goes on.
        const std::string text = std::string("设置直销短信模板参数出错:") + e.what();
        servicelog::LogToFile(Host ? Host->ServiceLog : nullptr, text);
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
    }
}

void TfrmVeltoTask::cdsDSTaskParameterAfterScroll() {
    if (InAfterScroll) return;
    const templates::ScopedFlag guard(InAfterScroll);
    // In this table c_format holds the value and c_describe the name. Each type goes to an editor
    // frame, as this page has no check list.
    ShowCurrentParamEditor(pnlParameterParent, Serial(cdsDSTaskParameter), Text(cdsDSTaskParameter, "c_type"),
                           Text(cdsDSTaskParameter, "c_describe"), Text(cdsDSTaskParameter, "c_format"),
                           Text(cdsDSTaskParameter, "c_valuelist"));
}

void TfrmVeltoTask::cdsDSTaskParameterBeforeScroll() {
    if (cdsDSTaskParameter.IsEmpty()) return;
    try {
        // The same test as for cdsParam, with this grid's own panel, so an editor last filled for
        // the other grid is never written into c_format.
        if (EditorShowsRow(pnlParameterParent, Serial(cdsDSTaskParameter)))
            cdsDSTaskParameter.SetFieldValue("c_format", CurParamEditor->GetValue());
    } catch (const std::exception& e) {
        ui::ShowMessage(std::string("保存模板控制参数出错: ") + e.what(), "系统提示", ui::Buttons::Ok, ui::Icon::Error);
    }
}

// The first item excludes the others.
void TfrmVeltoTask::chklstListClickCheck() {
    // The datasets are checked first because the type below is read from the current row.
    if (!cdsParam.Active() || cdsParam.IsEmpty() || chklstList->count() == 0) return;
    const QList<QListWidgetItem*> selected = chklstList->selectedItems();
    if (selected.isEmpty() || Text(cdsParam, "C_TYPE") != kMultiChoice) return;
    QListWidgetItem* clicked = selected.front();
    // Unticking an item leaves the others alone, so the list may end up with no tick at all.
    if (clicked->checkState() != Qt::Checked) return;
    QListWidgetItem* first = chklstList->item(0);
    // Each setCheckState below would otherwise raise itemChanged, whose handler selects the item,
    // and the selection would jump away from the one the operator clicked.
    const QSignalBlocker adjusting(chklstList);
    // Ticking the first item clears items 1 to count - 1, and ticking a later one clears just the
    // first, so later items can be combined with each other but not with the first.
    if (clicked == first) {
        for (int i = 1; i < chklstList->count(); ++i) chklstList->item(i)->setCheckState(Qt::Unchecked);
    } else if (first->checkState() == Qt::Checked) {
        first->setCheckState(Qt::Unchecked);
    }
}
