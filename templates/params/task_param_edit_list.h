// The editor of a choice parameter (types "2" and "3"): the operator picks one of the
// choices of its value list, each a code, "-" and a name.
#pragma once

#include <QComboBox>

#include "task_param_edit_base.h"
#include "ui/edit_controls.h"

class TfrmTaskParamEditList : public TfrmTaskParamEditBase {
    Q_OBJECT
public:
    // The code of a choice: its text before the first "-"; empty when it holds no "-".
    static std::string ChoiceCode(const std::string& choice);

    ui::TFlatEdit* edtDSParamName = nullptr;
    QComboBox* cmbValueList = nullptr;

    void SetValue(const std::string& value) override;
    std::string GetValue() const override;
    void SetValueList(const std::string& list) override;
    void SetParamName(const std::string& name) override;
    int GetEditorHeight() const override;
    bool AcceptsType(const std::string& type) const override;
    bool HoldsValue() const override;

protected:
    friend class TfrmTaskParamEditBase;
    explicit TfrmTaskParamEditList(QWidget* owner);
};
