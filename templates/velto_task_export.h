// The template window as the library exports it.
#pragma once

#include "velto/host_context.h"

class TfrmVeltoTask;

namespace templates {

// The package gate first; then the window, modal over the host's window, freed when it
// closes. Errors that escape the window are reported in a box and do not leave here.
void ShowVeltoTaskFrm(void* applicationHandle, THostContext* host);

// The window while ShowVeltoTaskFrm shows it; none otherwise.
TfrmVeltoTask* CurrentVeltoTaskForm();

}  // namespace templates
