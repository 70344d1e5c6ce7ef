/*
 * Gives the parameter editors a common panel and one fixed way of being filled for a row. Create
 * in the header builds a subclass frame, whose constructor lays its controls out in pnlParamEdit,
 * and then runs Init, which passes type, name, list and value to the virtual setters. The
 * operations at the end are neutral defaults, so a subclass overrides just what its control needs.
 */
#include "task_param_edit_base.h"

#include <QVBoxLayout>

#include "shared/parameters/host_data_module.h"

TfrmTaskParamEditBase::TfrmTaskParamEditBase(QWidget* owner) : QFrame(owner) {
    setObjectName("frmTaskParamEditBase");
    resize(485, 60);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlParamEdit = new QFrame(this);
    pnlParamEdit->setObjectName("pnlParamEdit");
    pnlParamEdit->setFrameShape(QFrame::NoFrame);
    pnlParamEdit->setAutoFillBackground(true);
    QPalette palette = pnlParamEdit->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    pnlParamEdit->setPalette(palette);
    layout->addWidget(pnlParamEdit);
}

void TfrmTaskParamEditBase::Init(THostContext* host, int32_t serial, const std::string& paramType,
                                 const std::string& paramName, const std::string& value,
                                 const std::string& valueList) {
    // Held until Init returns, so the change signals the setters raise count as display and
    // ValueEdited stays false until the operator acts.
    const templates::FieldEdits::Showing filling(Edits);
    Host = host;
    SetParamType(paramType);
    SetParamName(paramName);
    // The list goes in before the value, because a choice editor looks the value up among its
    // items and refilling the list drops the selection.
    SetValueList(valueList);
    SetValue(value);
    Serial = serial;
    ApplySkin();
    AfterCreate();
}

// The frame's skin engine follows the host's skin list with skin index 0.
void TfrmTaskParamEditBase::ApplySkin() {
    const std::vector<std::string>* skins = velto::HostSkinList(Host);
    if (skins && !skins->empty()) setStyleSheet(QString::fromStdString(skins->front()));
}

void TfrmTaskParamEditBase::SetValue(const std::string&) {}
std::string TfrmTaskParamEditBase::GetValue() const { return {}; }
void TfrmTaskParamEditBase::SetValueList(const std::string&) {}
void TfrmTaskParamEditBase::SetParamName(const std::string&) {}
int TfrmTaskParamEditBase::GetEditorHeight() const { return 60; }
void TfrmTaskParamEditBase::SetParamType(const std::string& type) { ParamType = type; }
void TfrmTaskParamEditBase::AfterCreate() {}
bool TfrmTaskParamEditBase::IsDefaultEditor() const { return false; }
bool TfrmTaskParamEditBase::AcceptsType(const std::string&) const { return false; }
// A free-text editor has a value for whatever it shows, even an emptied field, so clearing the
// text can replace a stored value.
bool TfrmTaskParamEditBase::HoldsValue() const { return true; }
