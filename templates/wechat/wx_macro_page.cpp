#include "wx_macro_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

#include "db/ascii_case.h"
#include "db/query.h"
#include "shared/log/service_log.h"
#include "shared/parameters/host_data_module.h"
#include "shared/text/string_mgr.h"
#include "shared/text/text_trim.h"
#include "templates/controls/named_controls.h"
#include "templates/task_tree_node.h"
#include "templates/wechat/wx_macro_tag.h"
#include "ui/message_box.h"
#include "ui/sql_wait_cursor.h"

namespace templates {

namespace {

constexpr char kFailed[] = "保存直销子模板微信属性失败，";

std::string Trimmed(const QString& text) { return velto::TrimBlanksAndControls(text.toStdString()); }

constexpr char kMacroName[] = "C_WX_MACRONAME";
constexpr char kMacro[] = "C_WX_MACRO";
constexpr char kColor[] = "C_COLOR";
constexpr char kDefaultColor[] = "#173177";

db::Rows EmptyMacroRows() { return db::Rows({kMacroName, kMacro, kColor}); }

// The list's fields are in the order of EmptyMacroRows.
std::string Cell(const TClientDataSet& list, int row, int field) { return list.Record(row).at(size_t(field)).AsString(); }
std::string MacroText(const TClientDataSet& list, int row) { return Cell(list, row, 1); }

class WxMacroCellDelegate : public QStyledItemDelegate {
public:
    WxMacroCellDelegate(WxMacroPage* page, QObject* parent) : QStyledItemDelegate(parent), page_(page) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        page_->gridWxMacroDrawColumnCell(cell);
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    WxMacroPage* page_;
};

}  // namespace

WxMacroPage::WxMacroPage(THostContext* host, FieldEdits& edits, PageTurner& turner, QWidget* window,
                         ContentPage& content, QTreeWidget* templateTree)
    : TemplatePage(host, edits, turner, nullptr), window_(window), content_(content), templateTree_(templateTree) {
    tsWx = BuildWxPage();
    tsWxMarco = BuildWxMacroPage();
    Edits.Watch(edtWxtaskid, &QLineEdit::textChanged, {"c_wxtaskid"});
    Edits.Watch(edtWxtopcolor, &QLineEdit::textChanged, {"c_wxtopcolor"});
    Edits.Watch(edtWxurl, &QLineEdit::textChanged, {"c_wxurl"});
    Edits.Watch(edtWxMarco, &QTextEdit::textChanged, {"c_wxcontent"});
}

QWidget* WxMacroPage::BuildWxPage() {
    QWidget* page = Page("tsWx");
    auto* form = new QGridLayout(page);
    edtWxtaskid = Edit("edtWxtaskid");
    edtWxtaskid->setMaxLength(100);
    edtWxurl = Edit("edtWxurl");
    edtWxurl->setMaxLength(300);
    edtWxtopcolor = Edit("edtWxtopcolor", 120);
    edtWxtopcolor->setMaxLength(20);
    btnWxtopcolor = Named(new QPushButton(QStringLiteral("设置")), "btnWxtopcolor");
    form->addWidget(Label("模板ID"), 0, 0);
    form->addWidget(edtWxtaskid, 0, 1, 1, 2);
    form->addWidget(Label("消息点击超级链接"), 1, 0);
    form->addWidget(edtWxurl, 1, 1, 1, 2);
    form->addWidget(Label("消息边框颜色"), 2, 0);
    auto* colour = new QHBoxLayout;
    colour->addWidget(edtWxtopcolor);
    colour->addWidget(btnWxtopcolor);
    colour->addStretch(1);
    form->addLayout(colour, 2, 1, 1, 2);
    form->setColumnStretch(2, 1);
    form->setRowStretch(3, 1);
    return page;
}

QWidget* WxMacroPage::BuildWxMacroPage() {
    QWidget* page = Page("tsWxMarco");
    auto* row = new QHBoxLayout(page);
    auto* contentColumn = new QVBoxLayout;
    auto* contentHead = new QHBoxLayout;
    contentHead->addWidget(Label("微信模板内容"));
    contentHead->addStretch(1);
    btnGetWXMarco = Named(new QPushButton(QStringLiteral("提取宏")), "btnGetWXMarco");
    contentHead->addWidget(btnGetWXMarco);
    contentColumn->addLayout(contentHead);
    edtWxMarco = Named(new ui::TRichEdit, "edtWxMarco");
    edtWxMarco->setAcceptRichText(false);
    edtWxMarco->setFont(ContentFont(window_->font()));
    contentColumn->addWidget(edtWxMarco, 1);
    row->addLayout(contentColumn, 1);
    auto* macroColumn = new QVBoxLayout;
    auto* macroHead = new QHBoxLayout;
    macroHead->addWidget(Label("微信宏(颜色默认为#173177，选中宏后可修改)"));
    macroHead->addStretch(1);
    btnMarcoColor = Named(new QPushButton(QStringLiteral("颜色")), "btnMarcoColor");
    macroHead->addWidget(btnMarcoColor);
    macroColumn->addLayout(macroHead);
    gridWxMacro = Named(new ui::DataGrid, "gridWxMacro");
    macroColumn->addWidget(gridWxMacro, 1);
    row->addLayout(macroColumn, 1);
    return page;
}

MacroList WxMacroPage::WxMacroTexts() const {
    MacroList macros;
    for (int row = 0; row < cdsWxMacro.RecordCount(); ++row) macros.push_back(MacroText(cdsWxMacro, row));
    return macros;
}

void WxMacroPage::InitWxMacroList() {
    ui::SqlWaitCursor wait;
    cdsWxMacro.SetData(EmptyMacroRows());
    try {
        gridWxMacro->ClearColumns();
        AddWxMacroColumn(kMacro, "宏", 200, false, true);
        AddWxMacroColumn(kColor, "颜色号", 60, false, true);
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化宏列表出错: ") + e.what();
        servicelog::LogToFile(Log(), text);
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Error);
    }
    // Several rows may be selected at once, for the colour button.
    gridWxMacro->View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridWxMacro->View()->setItemDelegate(new WxMacroCellDelegate(this, gridWxMacro->View()));
}

int WxMacroPage::AddWxMacroColumn(const std::string& fieldName, const char* caption, int width, bool checkboxes,
                                    bool readOnly) {
    ui::GridColumn column = ui::TextColumn(fieldName, caption, width, Qt::AlignLeft, Qt::AlignHCenter);
    column.Checkbox = checkboxes;
    column.ReadOnly = readOnly;
    gridWxMacro->AddColumn(column);
    return gridWxMacro->ColumnCount() - 1;
}

void WxMacroPage::LoadWxMacros(const TVeltoTask* task) {
    if (!task) return;
    cdsWxMacro.SetData(EmptyMacroRows());
    try {
        db::Query query(velto::HostPlatformConnection(Host));
        query.SetSQL("select C_WX_MACRO, C_COLOR, C_WX_MACRONAME from TWX_SMSTASKDS_MACRO where L_SMSID = :L_SMSID "
                     "order by L_ORDER");
        query.SetParam("L_SMSID", task->l_smsid);
        query.Open();
        db::Rows rows = EmptyMacroRows();
        for (query.First(); !query.Eof(); query.Next())
            rows.Add({query.FieldByName(kMacroName).AsString(), query.FieldByName(kMacro).AsString(),
                      query.FieldByName(kColor).AsString()});
        cdsWxMacro.SetData(std::move(rows));
    } catch (const std::exception& e) {
        const std::string text = std::string("初始化宏列表出错: ") + e.what();
        ui::ShowMessage(text, "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        servicelog::LogToFile(Log(), text);
    }
}

// The rows of the sub-template are replaced by the list; an empty list leaves them as
// they are.
SaveStatements WxMacroPage::WxMacroStatements(int32_t smsid) {
    SaveStatements statements;
    if (cdsWxMacro.IsEmpty()) return statements;
    const auto field = [this](int row) {
        return [this, row](const std::string& column) -> EditedField {
            const char* caption = db::EqualsIgnoreCase(column, kColor)       ? "微信宏颜色"
                                  : db::EqualsIgnoreCase(column, kMacroName) ? "微信宏名称"
                                                                             : "微信宏";
            return {caption, [this, row] {
                        cdsWxMacro.MoveTo(row);
                        Turner.BringToView(gridWxMacro->View(), gridWxMacro->View());
                    }};
        };
    };
    statements.push_back({"delete from TWX_SMSTASKDS_MACRO where L_SMSID = :L_SMSID",
                          {"TWX_SMSTASKDS_MACRO", {{"L_SMSID", smsid}}, field(0)},
                          [this](const std::string& error) {
                              servicelog::LogToFile(Log(), "保存直销子模板属性出错，清除微信宏信息失败: " + error);
                              ui::ShowMessage("清除微信宏信息失败:" + error, "系统提示", ui::Buttons::Ok,
                                              ui::Icon::Error);
                          }});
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

void WxMacroPage::btnGetWXMarcoClick() {
    const std::string content = velto::TrimBlanksAndControls(edtWxMarco->toPlainText().toStdString());
    if (content.empty()) return;
    const MacroList found = ExtractWxMacros(content);
    if (found.empty()) return;
    if (ui::ShowMessage("提取宏将覆盖当前配置的微信宏，是否继续？", "系统提示", ui::Buttons::YesNo,
                        ui::Icon::Question) != ui::Answer::Yes)
        return;
    std::string duplicate;
    CompareMacroLists(found, found, "1", duplicate);
    if (!duplicate.empty()) {
        const std::string text = "提取宏失败，存在重复的微信宏：" + duplicate;
        ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Warning);
        servicelog::LogToFile(Log(), text);
        return;
    }
    // A macro kept from the list keeps its colour.
    db::Rows rows = EmptyMacroRows();
    for (const std::string& macro : found) {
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

void WxMacroPage::tbsbmntmInsertWXMacroClick() {
    QTreeWidgetItem* selected = templateTree_->currentItem();
    if (!selected) {
        ui::ShowMessage("请先选择模板再试！", "提示", ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const TaskTreeNode* node = TaskTreeNode::Of(selected);
    if (!node || !node->VeltoTask()) return;
    content_.tbsbmntmInsertWXMacro->clear();
    for (const std::string& macro : WxMacroTexts()) {
        QAction* item = content_.tbsbmntmInsertWXMacro->addAction(QString::fromStdString(macro));
        QObject::connect(item, &QAction::triggered, this, [this, item] { InsertWxMacroItemClick(item); });
    }
}

void WxMacroPage::InsertWxMacroItemClick(QAction* item) {
    const QString macro = item->text();
    const QString selected = content_.redtTaskContentWX->textCursor().selection().toPlainText();
    content_.redtTaskContentWX->insertPlainText(macro + "start" + selected + macro + "end");
}

void WxMacroPage::redtTaskContentWXChange() {
    if (!Edits.IsShowing()) TStringMgr::StripQuotes(content_.redtTaskContentWX);
    const QString shown = content_.redtTaskContentWX->toPlainText();
    const std::string text = shown.toStdString();
    content_.ShowContentCount(content_.tsContent_wx, "微信生成模板内容", text);
    if (text == content_.LastContentTextWX) return;
    content_.LastContentTextWX = text;
    const QSignalBlocker quiet(content_.redtTaskContentWX);
    CaretKeeper caret(content_.redtTaskContentWX);
    ContentColours colours(content_.redtTaskContentWX);
    ColourSmsMacros(colours, shown, content_.Macros);
    for (const std::string& macro : WxMacroTexts()) {
        MarkWxTag(colours, shown, QString::fromStdString(macro + "start"));
        MarkWxTag(colours, shown, QString::fromStdString(macro + "end"));
    }
    colours.Apply();
    caret.Restore();
}

void WxMacroPage::MarkWxTag(ContentColours& colours, const QString& text, const QString& marker) {
    MarkTag(colours, text, marker);
}

void WxMacroPage::btnWxtopcolorClick() {
    uint32_t colour = 0;
    if (ui::ChooseColor(colour)) edtWxtopcolor->setText(QString::fromStdString(ColorToHtml(colour)));
}

void WxMacroPage::btnMarcoColorClick() {
    if (cdsWxMacro.IsEmpty()) return;
    uint32_t colour = 0;
    if (!ui::ChooseColor(colour)) return;
    std::vector<int> rows;
    for (const QModelIndex& index : gridWxMacro->View()->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        cdsWxMacro.MoveTo(row);
        cdsWxMacro.SetFieldValue(kColor, ColorToHtml(colour));
    }
}

// A selected row stands on blue; the grid then draws the cell its own way.
void WxMacroPage::gridWxMacroDrawColumnCell(QStyleOptionViewItem& cell) {
    if (cell.state & QStyle::State_Selected) cell.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
}

void WxMacroPage::AttachWxHandlers() {
    QObject::connect(content_.redtTaskContentWX, &QTextEdit::textChanged, this, [this] { redtTaskContentWXChange(); });
    QObject::connect(btnGetWXMarco, &QPushButton::clicked, this, [this] { btnGetWXMarcoClick(); });
    QObject::connect(content_.tbsbmntmInsertWXMacro, &QMenu::aboutToShow, this,
                     [this] { tbsbmntmInsertWXMacroClick(); });
    QObject::connect(btnWxtopcolor, &QPushButton::clicked, this, [this] { btnWxtopcolorClick(); });
    QObject::connect(btnMarcoColor, &QPushButton::clicked, this, [this] { btnMarcoColorClick(); });
}


bool WxMacroPage::RefuseWxTask(const std::string& reason, QWidget* place, QWidget* focus) {
    const std::string text = kFailed + reason;
    ui::ShowMessage(text, "提示", ui::Buttons::Ok, ui::Icon::Warning);
    servicelog::LogToFile(Log(), text);
    Turner.BringToView(place, focus);
    return false;
}

bool WxMacroPage::CheckWxTask() {
    const std::string content = Trimmed(edtWxMarco->toPlainText());
    ui::TRichEdit* generatedEdit = content_.redtTaskContentWX;
    const std::string generated = Trimmed(generatedEdit->toPlainText());
    const std::string templateId = Trimmed(edtWxtaskid->text());
    const std::string border = Trimmed(edtWxtopcolor->text());
    const MacroList listed = WxMacroTexts();
    const MacroList placeholders = ExtractWxMacros(content);
    bool wellFormed = true;
    std::string reason;
    const MacroList used = CheckWxContent(generated, wellFormed, reason);

    std::string found;

    if (content.empty()) return RefuseWxTask("[微信模板内容]不能为空！", edtWxMarco, edtWxMarco);
    if (generated.empty()) return RefuseWxTask("[微信生成模板内容]不能为空！", generatedEdit, generatedEdit);
    if (templateId.empty()) return RefuseWxTask("[模板ID]不能为空！", edtWxtaskid, edtWxtaskid);
    if (templateId.starts_with("TM"))
        return RefuseWxTask("[模板ID]需替换为微信公众平台-我的模板中的模板ID！", edtWxtaskid, edtWxtaskid);
    if (!border.empty() && !IsColorCode(border))
        return RefuseWxTask("[消息边框颜色]代码不正确！", edtWxtopcolor, edtWxtopcolor);
    if (listed.empty()) return RefuseWxTask("没有可用的微信宏或者微信宏未提取！", tsWxMarco, nullptr);
    if (placeholders.empty())
        return RefuseWxTask("[微信模板内容]必须存在至少一个可用的微信宏！", edtWxMarco, edtWxMarco);
    CompareMacroLists(placeholders, placeholders, "1", found);
    if (!found.empty()) return RefuseWxTask("[微信模板内容]存在重复的微信宏：" + found, edtWxMarco, edtWxMarco);
    CompareMacroLists(placeholders, listed, "2", found);
    if (placeholders.size() != listed.size() || !found.empty())
        return RefuseWxTask("[微信宏列表]与[微信模板内容]不匹配，请重新提取！", tsWxMarco, nullptr);
    if (!wellFormed)
        return RefuseWxTask("[微信生成模板内容]格式检查不通过，原因为：" + reason, generatedEdit, generatedEdit);
    if (used.empty()) return RefuseWxTask("[微信生成模板内容]未使用任何微信宏！", generatedEdit, generatedEdit);
    CompareMacroLists(used, used, "1", found);
    if (!found.empty())
        return RefuseWxTask("[微信生成模板内容]存在重复使用的微信宏：" + found, generatedEdit, generatedEdit);
    CompareMacroLists(listed, used, "2", found);
    if (!found.empty())
        return RefuseWxTask("[微信生成模板内容]存在已提取未使用的微信宏：" + found, generatedEdit, generatedEdit);
    CompareMacroLists(used, listed, "2", found);
    if (!found.empty())
        return RefuseWxTask("[微信生成模板内容]存在无效的微信宏：" + found, generatedEdit, generatedEdit);
    return true;
}


void WxMacroPage::FillSubTask(TVeltoTask& task) const {
    Edits.Take("c_wxtaskid", task.c_wxtaskid, [&] { return Trimmed(edtWxtaskid->text()); });
    Edits.Take("c_wxtopcolor", task.c_wxtopcolor, [&] { return Trimmed(edtWxtopcolor->text()); });
    Edits.Take("c_wxurl", task.c_wxurl, [&] { return Trimmed(edtWxurl->text()); });
    Edits.Take("c_wxcontent", task.c_wxcontent, [&] { return Trimmed(edtWxMarco->toPlainText()); });
}

}  // namespace templates
