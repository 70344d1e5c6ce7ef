// The editor of free-text parameters and date patterns (types "0" and "1"), and the
// default editor of its panel. A date pattern offers a popup that inserts date tokens.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "task_param_edit_base.h"
#include "templates/controls/image_list.h"
#include "ui/edit_controls.h"

class TfrmTaskParamEditDate : public TfrmTaskParamEditBase {
    Q_OBJECT
public:
    QLabel* lblName = nullptr;
    ui::TFlatEdit* edtDSParamName = nullptr;
    QLabel* lblValue = nullptr;
    ui::TFlatEdit* edtParamValue = nullptr;
    ImageList imgTask{17, 2};
    QMenu* pmParam = nullptr;
    QAction* pmItemYear = nullptr;
    QAction* pmItemfmYear = nullptr;
    QAction* pmItemMonth = nullptr;
    QAction* pmItemfmMonth = nullptr;
    QAction* pmItemDay = nullptr;
    QAction* pmItemfmDay = nullptr;

    // The token an item inserts (its hint).
    static QString Hint(const QAction* item);
    // The popup edtParamValue offers now; null when it has none.
    QMenu* ValuePopup() const { return popupAttached_ ? pmParam : nullptr; }

    void SetValue(const std::string& value) override;
    std::string GetValue() const override;
    void SetParamName(const std::string& name) override;
    void SetParamType(const std::string& type) override;
    bool IsDefaultEditor() const override;
    bool AcceptsType(const std::string& type) const override;

    void pmItemYearClick(QObject* sender);
    void edtParamValueChange();
    void edtParamValueKeyPress(QChar& key);

protected:
    friend class TfrmTaskParamEditBase;
    explicit TfrmTaskParamEditDate(QWidget* owner);

private:
    QAction* AddTokenItem(const char* name, const char* caption, const char* token);

    bool popupAttached_ = false;
};
