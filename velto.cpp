// The library's export list. No exception leaves an export.
#include "velto/exports.h"

#include "engine/engine_exports.h"
#include "engine/package_version_check.h"
#include "shared/version/version_gate.h"
#include "templates/velto_task_export.h"
#include "windows/ds_log_search_window.h"
#include "windows/synonym_window.h"

void GetVeltoVersion(char* buffer) {
    if (buffer) velto::CopyVersionText(buffer);
}

uint8_t CheckDsPkgVersion(THostContext* host) {
    try {
        return engine::CheckDsPkgVersion(host) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

void StartVeltoCreateThread(THostContext* host, int32_t intervalSeconds) {
    try {
        engine::StartVeltoCreateThread(host, intervalSeconds);
    } catch (...) {
    }
}

void StopVeltoCreateThread() { engine::StopVeltoCreateThread(); }

void FreeVeltoCreateThread() {
    try {
        engine::FreeVeltoCreateThread();
    } catch (...) {
    }
}

uint8_t VeltoCreateThreadIsRun() { return engine::VeltoCreateThreadIsRun() ? 1 : 0; }

int32_t GetVeltoCount() { return engine::GetVeltoCount(); }

int32_t GetDsWxCount() { return engine::GetDsWxCount(); }

uint8_t IsUseWx() { return engine::IsUseWx() ? 1 : 0; }

int32_t GetRecordCount() { return engine::GetRecordCount(); }

void ShowDsLogSearchFrm(void* applicationHandle, THostContext* host) {
    try {
        windows::ShowDsLogSearchFrm(applicationHandle, host);
    } catch (...) {
    }
}

void ShowVeltoTaskFrm(void* applicationHandle, THostContext* host) {
    try {
        templates::ShowVeltoTaskFrm(applicationHandle, host);
    } catch (...) {
    }
}

void ShowSynonymFrm(void* applicationHandle, THostContext* host) {
    try {
        windows::ShowSynonymFrm(applicationHandle, host);
    } catch (...) {
    }
}
