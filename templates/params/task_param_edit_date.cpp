/*
 * Edits a parameter as one line of text and, for type "0", offers a menu that inserts date tokens
 * at the caret. The constructor wires the value field once; SetParamType then decides for the row
 * shown whether a right click opens pmParam. Typed, pasted and inserted text all pass through
 * textChanged, where quotes are stripped and the edit is recorded, while the filling by Init is
 * left as stored. GetValue hands the trimmed text back to the commit.
 */
#include "task_param_edit_date.h"

#include <QHBoxLayout>

#include "shared/text/string_mgr.h"
#include "shared/text/text_trim.h"

namespace {
constexpr int kTokenImage = 13;
constexpr const char* kHintProperty = "Hint";
}  // namespace

TfrmTaskParamEditDate::TfrmTaskParamEditDate(QWidget* owner) : TfrmTaskParamEditBase(owner) {
    setObjectName("frmTaskParamEditDate");
    resize(width(), 60);
    auto* row = new QHBoxLayout(pnlParamEdit);
    lblName = new QLabel(QStringLiteral("参数名称"));
    lblName->setObjectName("lblName");
    edtDSParamName = new ui::TFlatEdit;
    edtDSParamName->setObjectName("edtDSParamName");
    edtDSParamName->setReadOnly(true);
    lblValue = new QLabel(QStringLiteral("参 数 值"));
    lblValue->setObjectName("lblValue");
    edtParamValue = new ui::TFlatEdit;
    edtParamValue->setObjectName("edtParamValue");
    edtParamValue->setFixedWidth(180);
    row->addWidget(lblName);
    row->addWidget(edtDSParamName);
    row->addWidget(lblValue);
    row->addWidget(edtParamValue);
    row->addStretch(1);
    // Focus given to the frame lands in the value field, so callers need not know which control
    // the editor uses.
    setFocusProxy(edtParamValue);
    connect(edtParamValue, &QLineEdit::textChanged, this, [this] { edtParamValueChange(); });
    Edits.Watch(edtParamValue, &QLineEdit::textChanged, {kValueField});
    edtParamValue->OnKeyPress = [this](QChar& key) { edtParamValueKeyPress(key); };

    pmParam = new QMenu(this);
    pmParam->setObjectName("pmParam");
    pmItemYear = AddTokenItem("pmItemYear", "插入年份 <yyyy> (如2009)", "<yyyy>");
    pmItemfmYear = AddTokenItem("pmItemfmYear", "插入年份 <yy> (如09)", "<yy>");
    pmItemMonth = AddTokenItem("pmItemMonth", "插入月份 <mm> (如02)", "<mm>");
    pmItemfmMonth = AddTokenItem("pmItemfmMonth", "插入月份 <fmmm> (如2)", "<fmmm>");
    pmItemDay = AddTokenItem("pmItemDay", "插入日 <dd> (如05日)", "<dd>");
    pmItemfmDay = AddTokenItem("pmItemfmDay", "插入日 <fmdd> (如5日)", "<fmdd>");
    // Qt emits this signal just under the CustomContextMenu policy, so the connection stays silent
    // for a type to which SetParamType gives the default policy.
    connect(edtParamValue, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmParam->popup(edtParamValue->mapToGlobal(at)); });
}

QAction* TfrmTaskParamEditDate::AddTokenItem(const char* name, const char* caption, const char* token) {
    QAction* item = pmParam->addAction(QIcon(imgTask.Image(kTokenImage)), QString::fromUtf8(caption));
    item->setObjectName(name);
    // The token travels with its action as a property, which lets a single click handler serve the
    // whole menu.
    item->setProperty(kHintProperty, QString::fromUtf8(token));
    connect(item, &QAction::triggered, this, [this, item] { pmItemYearClick(item); });
    return item;
}

QString TfrmTaskParamEditDate::Hint(const QAction* item) { return item->property(kHintProperty).toString(); }

void TfrmTaskParamEditDate::SetValue(const std::string& value) {
    edtParamValue->setText(QString::fromStdString(value));
}

std::string TfrmTaskParamEditDate::GetValue() const {
    return velto::TrimBlanksAndControls(edtParamValue->text().toStdString());
}

void TfrmTaskParamEditDate::SetParamName(const std::string& name) {
    edtDSParamName->setText(QString::fromStdString(name));
}

void TfrmTaskParamEditDate::SetParamType(const std::string& type) {
    TfrmTaskParamEditBase::SetParamType(type);
    popupAttached_ = type == "0";
    edtParamValue->setContextMenuPolicy(popupAttached_ ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

bool TfrmTaskParamEditDate::IsDefaultEditor() const { return true; }

bool TfrmTaskParamEditDate::AcceptsType(const std::string& type) const {
    const std::string trimmed = velto::TrimBlanksAndControls(type);
    return trimmed == "0" || trimmed == "1";
}

// The token replaces exactly the selected text; the caret follows it.
void TfrmTaskParamEditDate::pmItemYearClick(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    // The slot takes a plain QObject, so a null sender or an action of another menu is ignored
    // here.
    if (!item || !pmParam->actions().contains(item)) return;
    const QString token = Hint(item);
    if (token.isEmpty()) return;
    const QString text = edtParamValue->text();
    const bool selected = edtParamValue->hasSelectedText();
    // Without a selection start equals end and the token is purely inserted. With "2009" selected
    // in "ab2009cd", start is 2 and end is 6, so "<yyyy>" gives "ab<yyyy>cd" and the caret goes to
    // 2 + 6 = 8.
    const int start = selected ? edtParamValue->selectionStart() : edtParamValue->cursorPosition();
    const int end = selected ? edtParamValue->selectionEnd() : start;
    edtParamValue->setText(text.left(start) + token + text.mid(end));
    // QLineEdit::setText drops the selection and moves the caret to the end, which is why the
    // positions are read before it and the caret is set after it.
    edtParamValue->setCursorPosition(start + int(token.size()));
}

// A value shown for a row keeps its quotes; the operator's own text loses them.
void TfrmTaskParamEditDate::edtParamValueChange() {
    if (!Edits.IsShowing()) TStringMgr::StripQuotes(edtParamValue);
}

// This sees typed characters alone; text that arrives by paste is handled in edtParamValueChange.
void TfrmTaskParamEditDate::edtParamValueKeyPress(QChar& key) { TStringMgr::BlockQuoteKey(key); }
