#include "param_grids_page.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>

#include "shared/log/service_log.h"
#include "shared/text/text_trim.h"
#include "templates/controls/named_controls.h"
#include "templates/controls/scoped_flag.h"
#include "templates/params/param_editors.h"
#include "templates/params/task_param_edit_list.h"
#include "templates/task_tree_node.h"
#include "ui/message_box.h"

namespace templates {

namespace {

constexpr const char* kMultiChoice = "5";

// Lets the window adjust a cell's look before the grid draws it its own way.
class DrawColumnCellDelegate : public QStyledItemDelegate {
public:
    DrawColumnCellDelegate(QAbstractItemDelegate* gridDefault, std::function<void(QStyleOptionViewItem&)> draw,
                           QObject* parent)
        : QStyledItemDelegate(parent), gridDefault_(gridDefault), draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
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

constexpr char kMasterParamSql[] =
    "update tsms_task_datafmt set c_format = :c_format where l_serial = :l_serial and l_smsid = :l_smsid";
constexpr char kSubParamSql[] =
    "update tsms_taskparamds set c_value = :c_value where l_serial = :l_serial and l_taskid = :l_taskid";

}  // namespace

ParamGridsPage::ParamGridsPage(THostContext* host, FieldEdits& edits, PageTurner& turner,
                               std::unique_ptr<db::Query>& sharedQuery)
    : TemplatePage(host, edits, turner, nullptr), qryShared(sharedQuery) {
    tsParameter = BuildParameterPage();
    tsTaskParameter = BuildTaskParameterPage();
}

// The frame shown goes first, then the registry of the others.
ParamGridsPage::~ParamGridsPage() {
    delete CurParamEditor;
    CurParamEditor = nullptr;
    FreeParamEditors();
}

void ParamGridsPage::CreateEditors() {
    CreateParamEditors("0", pnlParamParent, Host);
    CreateParamEditors("1", pnlParameterParent, Host);
}

QWidget* ParamGridsPage::BuildParameterPage() {
    QWidget* page = Page("tsParameter");
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(0);
    gridParam = Named(new ui::DataGrid, "gridParam");
    gridColumn->addWidget(gridParam, 1);
    pnlParamParent = Named(new QWidget, "pnlParamParent");
    pnlParamParent->setFixedHeight(60);
    gridColumn->addWidget(pnlParamParent);
    row->addLayout(gridColumn, 1);
    spliter = Named(new QFrame, "spliter");
    spliter->setFrameShape(QFrame::VLine);
    spliter->setFixedWidth(3);
    row->addWidget(spliter);
    pnlRight = Named(new QWidget, "pnlRight");
    pnlRight->setFixedWidth(220);
    auto* checkColumn = new QVBoxLayout(pnlRight);
    checkColumn->setContentsMargins(0, 0, 0, 0);
    chklstList = CheckList("chklstList");
    checkColumn->addWidget(chklstList);
    row->addWidget(pnlRight);
    return page;
}

QWidget* ParamGridsPage::BuildTaskParameterPage() {
    QWidget* page = Page("tsTaskParameter");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    gridDSTaskParameter = Named(new ui::DataGrid, "gridDSTaskParameter");
    column->addWidget(gridDSTaskParameter, 1);
    pnlParameterParent = Named(new QWidget, "pnlParameterParent");
    pnlParameterParent->setFixedHeight(60);
    column->addWidget(pnlParameterParent);
    return page;
}

void ParamGridsPage::InitParamColumns() {
    gridParam->AddColumn(ParamColumn("C_PARAMNAME", "参数名称", 290));
    gridParam->AddColumn(ParamColumn("C_VALUE", "参数值", 290));
    gridDSTaskParameter->ClearColumns();
    gridDSTaskParameter->AddColumn(ParamColumn("c_describe", "参数名称", 220));
    gridDSTaskParameter->AddColumn(ParamColumn("c_format", "参数值", 80));
    gridDSTaskParameter->AddColumn(ParamColumn("c_valuelist", "描述", 260));

    QTableView* view = gridParam->View();
    view->setItemDelegate(new DrawColumnCellDelegate(
        view->itemDelegate(), [this](QStyleOptionViewItem& cell) { gridParamDrawColumnCell(cell); }, view));
    ds = std::make_unique<TDataSource>(cdsParam, *gridParam);
    dsDSTaskParameter = std::make_unique<TDataSource>(cdsDSTaskParameter, *gridDSTaskParameter);
    cdsParam.BeforeScroll = [this] { cdsParamBeforeScroll(); };
    cdsParam.AfterScroll = [this] { cdsParamAfterScroll(); };
    cdsDSTaskParameter.BeforeScroll = [this] { cdsDSTaskParameterBeforeScroll(); };
    cdsDSTaskParameter.AfterScroll = [this] { cdsDSTaskParameterAfterScroll(); };
    CheckListEdits.Watch(chklstList, &QListWidget::itemChanged, {"C_VALUE"});
    // Ticking an item selects it, as a click on the platform's check list does.
    QObject::connect(chklstList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        chklstList->setCurrentItem(item);
        chklstListClickCheck();
    });
}

void ParamGridsPage::gridParamDrawColumnCell(QStyleOptionViewItem& cell) {
    if (cell.state & QStyle::State_Selected) cell.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
}

void ParamGridsPage::LoadTaskParams(const TaskTreeNode& node) {
    char sql[160];
    if (const TSmsTask* master = node.SmsTask()) {
        std::snprintf(sql, sizeof sql, "select * from tsms_task_datafmt t1 \r\nwhere t1.l_smsid = %d \r\norder by t1.l_serial",
                      int(master->l_smsid));
        LoadParamRows(cdsDSTaskParameter, sql, "读取直销模板参数出错：");
    } else if (const TVeltoTask* task = node.VeltoTask()) {
        std::snprintf(sql, sizeof sql,
                      "SELECT L_TASKID,L_SERIAL,C_TYPE,C_PARAMNAME,C_VALUE,C_VALUELIST \r\nFROM TSMS_TASKPARAMDS\r\n"
                      "WHERE L_TASKID IN (0,%d)",
                      int(task->l_smsid));
        LoadParamRows(cdsParam, sql, "读取子直销模板参数出错：");
    }
}

void ParamGridsPage::LoadParamRows(TClientDataSet& rows, const std::string& sql, const std::string& failureText) {
    try {
        qryShared->Close();
        qryShared->SetSQL(sql);
        qryShared->Open();
        db::Rows packet = qryShared->AllRows();
        qryShared->Close();
        // The check list belongs to a row of the rows being replaced.
        if (&rows == &cdsParam) chklstListRecord = -1;
        rows.SetData(std::move(packet));
    } catch (const std::exception& e) {
        qryShared->Close();
        const std::string text = failureText + e.what();
        servicelog::LogToFile(Log(), text);
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
    }
}

void ParamGridsPage::ShowParamPanel(const std::string& type) {
    const bool multiChoice = type == kMultiChoice;
    pnlParamParent->setVisible(!multiChoice);
    pnlRight->setVisible(multiChoice);
    spliter->setVisible(multiChoice);
}

void ParamGridsPage::ShowCurrentParamEditor(QWidget* panel, int32_t serial, const std::string& type,
                                           const std::string& name, const std::string& value,
                                           const std::string& valueList) {
    CurParamEditor = ShowParamEditor(CurParamEditor, panel, serial, type, name, value, valueList);
    if (CurParamEditor) panel->setFixedHeight(CurParamEditor->GetEditorHeight());
}

void ParamGridsPage::cdsParamAfterScroll() {
    if (InAfterScroll) return;
    const ScopedFlag guard(InAfterScroll);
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
    FillCheckList(value, valueList);
}

// The statement is the platform's parameter configuration, run as stored. Its errors reach
// the move that showed the row; the items added before stay. The list counts as the row's
// only once its statement has run, so a failed fill never replaces the stored value.
void ParamGridsPage::FillCheckList(const std::string& value, const std::string& valueList) {
    const QSignalBlocker filling(chklstList);
    const FieldEdits::Showing showing(CheckListEdits);
    CheckListEdits.Clear();
    chklstList->clear();
    chklstListRecord = -1;
    const std::string statement = velto::TrimBlanksAndControls(valueList);
    if (statement.empty()) {
        chklstListRecord = cdsParam.RecNo();
        return;
    }
    db::Query query(qryShared->connection());
    query.SetSQL(statement);
    query.Open();
    chklstListRecord = cdsParam.RecNo();
    const bool anyTicked = !velto::TrimBlanksAndControls(value).empty();
    const std::string ticked = ";" + value;
    for (query.First(); !query.Eof(); query.Next()) {
        const std::string text = velto::TrimBlanksAndControls(query.Field(0).AsString());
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
bool ParamGridsPage::EditorShowsRow(QWidget* panel, int32_t serial) const {
    return CurParamEditor && CurParamEditor->parentWidget() == panel && CurParamEditor->Serial == serial &&
           CurParamEditor->ValueEdited() && CurParamEditor->HoldsValue();
}

// The save calls the commits too, also when there is no row to commit into; false when the
// editor's value could not be taken into its row (the box has said why).
bool ParamGridsPage::cdsParamBeforeScroll() {
    if (cdsParam.IsEmpty()) return true;
    try {
        const std::string type = velto::TrimBlanksAndControls(Text(cdsParam, "C_TYPE"));
        // Only a check list filled for this row, and ticked anew by the operator, gives its value.
        if (type == kMultiChoice) {
            if (chklstListRecord != cdsParam.RecNo() || !CheckListEdits.Edited("C_VALUE")) return true;
            std::string value;
            for (int i = 0; i < chklstList->count(); ++i)
                if (chklstList->item(i)->checkState() == Qt::Checked)
                    value += TfrmTaskParamEditList::ChoiceCode(chklstList->item(i)->text().toStdString()) + ";";
            cdsParam.SetFieldValue("C_VALUE", value);
        } else if (EditorShowsRow(pnlParamParent, Serial(cdsParam))) {
            cdsParam.SetFieldValue("C_VALUE", CurParamEditor->GetValue());
        }
    } catch (const std::exception& e) {
        const std::string text = std::string("设置直销短信模板参数出错:") + e.what();
        servicelog::LogToFile(Log(), text);
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    return true;
}

void ParamGridsPage::cdsDSTaskParameterAfterScroll() {
    if (InAfterScroll) return;
    const ScopedFlag guard(InAfterScroll);
    ShowCurrentParamEditor(pnlParameterParent, Serial(cdsDSTaskParameter), Text(cdsDSTaskParameter, "c_type"),
                           Text(cdsDSTaskParameter, "c_describe"), Text(cdsDSTaskParameter, "c_format"),
                           Text(cdsDSTaskParameter, "c_valuelist"));
}

bool ParamGridsPage::cdsDSTaskParameterBeforeScroll() {
    if (cdsDSTaskParameter.IsEmpty()) return true;
    try {
        if (EditorShowsRow(pnlParameterParent, Serial(cdsDSTaskParameter)))
            cdsDSTaskParameter.SetFieldValue("c_format", CurParamEditor->GetValue());
    } catch (const std::exception& e) {
        ui::ShowMessage(std::string("保存模板控制参数出错: ") + e.what(), "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    return true;
}

// The first item excludes the others.
void ParamGridsPage::chklstListClickCheck() {
    if (!cdsParam.Active() || cdsParam.IsEmpty() || chklstList->count() == 0) return;
    const QList<QListWidgetItem*> selected = chklstList->selectedItems();
    if (selected.isEmpty() || Text(cdsParam, "C_TYPE") != kMultiChoice) return;
    QListWidgetItem* clicked = selected.front();
    if (clicked->checkState() != Qt::Checked) return;
    QListWidgetItem* first = chklstList->item(0);
    const QSignalBlocker adjusting(chklstList);
    if (clicked == first) {
        for (int i = 1; i < chklstList->count(); ++i) chklstList->item(i)->setCheckState(Qt::Unchecked);
    } else if (first->checkState() == Qt::Checked) {
        first->setCheckState(Qt::Unchecked);
    }
}

SaveStatements ParamGridsPage::MasterParamStatements() {
    return ParamStatements({cdsDSTaskParameter, tsTaskParameter, kMasterParamSql, "tsms_task_datafmt", "c_format",
                            "l_smsid", "c_describe", "保存直销模板参数出错: "});
}

SaveStatements ParamGridsPage::SubParamStatements() {
    return ParamStatements({cdsParam, tsParameter, kSubParamSql, "TSMS_TASKPARAMDS", "c_value", "l_taskid",
                            "C_PARAMNAME", "保存直销子模板参数出错: "});
}

// One update a parameter row; a failure logs its message, then the statement, and shows
// the message alone.
SaveStatements ParamGridsPage::ParamStatements(const ParamRows& rows) {
    SaveStatements statements;
    for (int row = 0; row < rows.dataSet.RecordCount(); ++row)
        statements.push_back(
            {rows.sql,
             {rows.table,
              {{rows.valueColumn, rows.dataSet.FieldValue(row, rows.valueColumn).AsString()},
               {"l_serial", rows.dataSet.FieldValue(row, "l_serial").AsInteger()},
               {rows.ownerColumn, rows.dataSet.FieldValue(row, rows.ownerColumn).AsInteger()}},
              [this, rows, row](const std::string&) -> EditedField {
                  return {rows.dataSet.FieldValue(row, rows.captionColumn).AsString(),
                          [this, rows, row] { ShowParamRow(rows.dataSet, rows.page, row); }};
              }},
             [this, rows](const std::string& error) {
                 const std::string text = rows.errorHead + error;
                 servicelog::LogToFile(Log(), text);
                 servicelog::LogToFile(Log(), rows.sql);
                 ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Error);
             },
             true});
    return statements;
}

void ParamGridsPage::ShowParamRow(TClientDataSet& rows, QWidget* page, int row) {
    Turner.BringToView(page, nullptr);
    rows.MoveTo(row);
    const bool multiChoice = &rows == &cdsParam && !pnlRight->isHidden();
    QWidget* focus = multiChoice ? static_cast<QWidget*>(chklstList) : static_cast<QWidget*>(CurParamEditor);
    if (focus) focus->setFocus();
}

}  // namespace templates
