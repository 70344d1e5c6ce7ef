// The registry of parameter editor frames: the frames of every editor panel of the template
// window, in creation order. It refers to the frames; each belongs to its panel.
#pragma once

#include <cstdint>
#include <string>

#include "task_param_edit_base.h"

// Kind "0" starts a new registry. Creates a date editor and a list editor, hidden and
// filling the panel, and registers them.
void CreateParamEditors(const std::string& kind, QWidget* panel, THostContext* host);

// Hides current, then fills and shows the editor of the panel that accepts the type, or the
// panel's default editor (which then keeps its Serial and type). Null without a registry
// or when the panel has no editor.
TfrmTaskParamEditBase* ShowParamEditor(TfrmTaskParamEditBase* current, QWidget* panel, int32_t serial,
                                       const std::string& paramType, const std::string& paramName,
                                       const std::string& value, const std::string& valueList);

// Drops the registry; the frames stay with their panels.
void FreeParamEditors();
