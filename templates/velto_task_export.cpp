#include "velto_task_export.h"

#include <memory>

#include "shared/version/version_gate.h"
#include "ui/application_window.h"
#include "ui/message_box.h"
#include "velto_task_form.h"

namespace templates {

namespace {
TfrmVeltoTask* frmVeltoTask = nullptr;
}  // namespace

TfrmVeltoTask* CurrentVeltoTaskForm() { return frmVeltoTask; }

void ShowVeltoTaskFrm(void* applicationHandle, THostContext* host) {
    if (!velto::CheckPkgVersion(applicationHandle, host, velto::kPackage, velto::kRequiredPackageDate)) return;
    ui::SetApplicationWindow(applicationHandle);
    std::unique_ptr<TfrmVeltoTask> form;
    try {
        form = std::make_unique<TfrmVeltoTask>(nullptr, host);
        frmVeltoTask = form.get();
        form->ShowModal();
    } catch (const std::exception& e) {
        frmVeltoTask = nullptr;
        form.reset();
        ui::ShowMessage(e.what(), "系统提示", ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    frmVeltoTask = nullptr;
}

}  // namespace templates
