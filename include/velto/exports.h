// The functions libvelto.so exports, by name with C linkage.
//
// Ordinals of the original module, kept for reference:
//    1 GetVeltoVersion          6 CheckDsPkgVersion       11 ShowDsLogSearchFrm
//    2 GetRecordCount           7 VeltoCreateThreadIsRun  12 ShowVeltoTaskFrm
//    3 IsUseWx                  8 FreeVeltoCreateThread   13 ShowSynonymFrm
//    4 GetDsWxCount             9 StopVeltoCreateThread
//    5 GetVeltoCount           10 StartVeltoCreateThread
//
// Booleans are one byte (0 false, 1 true); counts are 32-bit signed integers.
#pragma once

#include <cstdint>

#include "velto/host_context.h"

#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))

// Copies "1.0.3.2;20120628" and a zero byte (17 bytes) into buffer.
VELTO_EXPORT void GetVeltoVersion(char* buffer);
// Checks PKG_SMS_DS.GetVersion against the required date; failures go to the host's log.
VELTO_EXPORT uint8_t CheckDsPkgVersion(THostContext* host);

// Function types a host resolves with dlsym.
using GetVeltoVersionFn = void (*)(char*);
using CheckDsPkgVersionFn = uint8_t (*)(THostContext*);
