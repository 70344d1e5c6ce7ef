// The common editor frame of a template parameter: a panel that shows one parameter row
// for editing, with the virtual operations each kind of editor fills in.
#pragma once

#include <QFrame>
#include <cstdint>
#include <string>

#include "templates/controls/field_edits.h"
#include "velto/host_context.h"

class TfrmTaskParamEditBase : public QFrame {
    Q_OBJECT
public:
    // Builds a frame of that class, then fills it: type, name, value list and value through
    // the class's own operations, then Serial, the host's first skin and AfterCreate.
    template <class Frame>
    static Frame* Create(THostContext* host, QWidget* owner, int32_t serial, const std::string& paramType,
                         const std::string& paramName, const std::string& value, const std::string& valueList) {
        auto* frame = new Frame(owner);
        frame->Init(host, serial, paramType, paramName, value, valueList);
        return frame;
    }

    THostContext* Host = nullptr;
    std::string ParamType;
    int32_t Serial = 0;

    QFrame* pnlParamEdit = nullptr;

    // The operator's changes of the value since the frame was last filled for a row; the
    // frame's own filling is a display.
    templates::FieldEdits Edits;
    static constexpr const char* kValueField = "value";
    bool ValueEdited() const { return Edits.Edited(kValueField); }

    virtual void SetValue(const std::string& value);
    virtual std::string GetValue() const;
    virtual void SetValueList(const std::string& list);
    virtual void SetParamName(const std::string& name);
    virtual int GetEditorHeight() const;
    virtual void SetParamType(const std::string& type);
    virtual void AfterCreate();
    virtual bool IsDefaultEditor() const;
    virtual bool AcceptsType(const std::string& type) const;
    // Whether GetValue gives the row's value: false while a choice editor shows no choice,
    // so that a stored value the editor cannot show stays as it is.
    virtual bool HoldsValue() const;

protected:
    explicit TfrmTaskParamEditBase(QWidget* owner);

private:
    void Init(THostContext* host, int32_t serial, const std::string& paramType, const std::string& paramName,
              const std::string& value, const std::string& valueList);
    void ApplySkin();
};
