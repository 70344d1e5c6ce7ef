#include "param_editors.h"

#include <QPointer>
#include <functional>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "task_param_edit_date.h"
#include "task_param_edit_list.h"

namespace {

// One template window exists at a time, so one registry serves the library.
std::unique_ptr<std::vector<QPointer<TfrmTaskParamEditBase>>> ParamEditors;

void AddToPanel(TfrmTaskParamEditBase* editor, QWidget* panel) {
    if (!panel->layout()) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(editor);
    editor->hide();
    ParamEditors->push_back(editor);
}

TfrmTaskParamEditBase* PanelEditor(QWidget* panel, const std::function<bool(TfrmTaskParamEditBase&)>& wanted) {
    for (const QPointer<TfrmTaskParamEditBase>& editor : *ParamEditors)
        if (editor && editor->parentWidget() == panel && wanted(*editor)) return editor;
    return nullptr;
}

}  // namespace

void CreateParamEditors(const std::string& kind, QWidget* panel, THostContext* host) {
    // A later panel's call without a registry starts one rather than losing its frames.
    if (kind == "0" || !ParamEditors) {
        FreeParamEditors();
        ParamEditors = std::make_unique<std::vector<QPointer<TfrmTaskParamEditBase>>>();
    }
    AddToPanel(TfrmTaskParamEditBase::Create<TfrmTaskParamEditDate>(host, nullptr, 0, "", "", "", ""), panel);
    AddToPanel(TfrmTaskParamEditBase::Create<TfrmTaskParamEditList>(host, nullptr, 0, "", "", "", ""), panel);
}

TfrmTaskParamEditBase* ShowParamEditor(TfrmTaskParamEditBase* current, QWidget* panel, int32_t serial,
                                       const std::string& paramType, const std::string& paramName,
                                       const std::string& value, const std::string& valueList) {
    if (!ParamEditors) return nullptr;
    TfrmTaskParamEditBase* editor =
        PanelEditor(panel, [&paramType](TfrmTaskParamEditBase& e) { return e.AcceptsType(paramType); });
    if (!editor) editor = PanelEditor(panel, [](TfrmTaskParamEditBase& e) { return e.IsDefaultEditor(); });
    if (!editor) return nullptr;
    const templates::FieldEdits::Showing filling(editor->Edits);
    editor->Edits.Clear();
    if (editor->AcceptsType(paramType)) {
        editor->Serial = serial;
        editor->SetParamType(paramType);
    }
    editor->SetParamName(paramName);
    editor->SetValueList(valueList);
    editor->SetValue(value);
    if (current) current->hide();
    editor->show();
    return editor;
}

void FreeParamEditors() { ParamEditors.reset(); }
