/*
 * Lets the operator pick one code from a drop-down built from a ";"-separated list. SetValueList
 * must run before SetValue, which selects the item whose code equals the stored value, and
 * GetValue returns the code of the selected item. A stored code that is missing from the list
 * leaves nothing selected, and HoldsValue then keeps the caller from overwriting it.
 */
#include "task_param_edit_list.h"

#include <QHBoxLayout>
#include <QLabel>

#include "shared/text/string_mgr.h"
#include "shared/text/text_trim.h"

namespace {
constexpr int kMaxDropDownRows = 4;
}

TfrmTaskParamEditList::TfrmTaskParamEditList(QWidget* owner) : TfrmTaskParamEditBase(owner) {
    setObjectName("frmTaskParamEditList");
    resize(width(), 65);
    auto* row = new QHBoxLayout(pnlParamEdit);
    edtDSParamName = new ui::TFlatEdit;
    edtDSParamName->setObjectName("edtDSParamName");
    edtDSParamName->setReadOnly(true);
    edtDSParamName->setFixedWidth(180);
    cmbValueList = new QComboBox;
    cmbValueList->setObjectName("cmbValueList");
    cmbValueList->setEditable(false);
    cmbValueList->setFixedWidth(180);
    row->addWidget(new QLabel(QStringLiteral("参数名称")));
    row->addWidget(edtDSParamName);
    row->addWidget(new QLabel(QStringLiteral("参 数 值")));
    row->addWidget(cmbValueList);
    row->addStretch(1);
    setFocusProxy(cmbValueList);
    Edits.Watch(cmbValueList, &QComboBox::currentIndexChanged, {kValueField});
}

// Just the first dash separates, so "12-a-b" gives "12" and the rest belongs to the name.
std::string TfrmTaskParamEditList::ChoiceCode(const std::string& choice) {
    const size_t dash = choice.find('-');
    return dash == std::string::npos ? std::string() : choice.substr(0, dash);
}

void TfrmTaskParamEditList::SetValue(const std::string& value) {
    // QComboBox selects the first item added to an empty list by itself. Without this reset an
    // unknown code would show as the first choice and HoldsValue would be true.
    cmbValueList->setCurrentIndex(-1);
    for (int i = 0; i < cmbValueList->count(); ++i)
        if (ChoiceCode(cmbValueList->itemText(i).toStdString()) == value) {
            cmbValueList->setCurrentIndex(i);
            return;
        }
}

std::string TfrmTaskParamEditList::GetValue() const {
    return cmbValueList->currentIndex() < 0 ? std::string() : ChoiceCode(cmbValueList->currentText().toStdString());
}

// ";" is never part of a GBK or UTF-8 multi-byte character, so the UTF-8 text cuts into
// the same items as its GBK bytes, and keeps characters that GBK lacks.
void TfrmTaskParamEditList::SetValueList(const std::string& list) {
    cmbValueList->clear();
    const int count = TStringMgr::GetItemCount(";", list);
    // GetItem counts from 1, unlike the combo box's own indexes.
    for (int i = 1; i <= count; ++i)
        cmbValueList->addItem(QString::fromStdString(TStringMgr::GetItem(";", list, i, true)));
    cmbValueList->setMaxVisibleItems(std::min(count, kMaxDropDownRows));
}

void TfrmTaskParamEditList::SetParamName(const std::string& name) {
    TfrmTaskParamEditBase::SetParamName(name);
    edtDSParamName->setText(QString::fromStdString(name));
}

int TfrmTaskParamEditList::GetEditorHeight() const { return 65; }

// An empty GetValue cannot tell this, since a selected choice without a dash also has an empty
// code.
bool TfrmTaskParamEditList::HoldsValue() const { return cmbValueList->currentIndex() >= 0; }

bool TfrmTaskParamEditList::AcceptsType(const std::string& type) const {
    const std::string trimmed = velto::TrimBlanksAndControls(type);
    return trimmed == "2" || trimmed == "3";
}
