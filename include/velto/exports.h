/* The functions libvelto.so exports, by name with C linkage; C and C++ hosts include
   this header alike.

   Ordinals of the exports:
      1 GetVeltoVersion          6 CheckDsPkgVersion       11 ShowDsLogSearchFrm
      2 GetRecordCount           7 VeltoCreateThreadIsRun  12 ShowVeltoTaskFrm
      3 IsUseWx                  8 FreeVeltoCreateThread   13 ShowSynonymFrm
      4 GetDsWxCount             9 StopVeltoCreateThread
      5 GetVeltoCount           10 StartVeltoCreateThread

   Booleans are one byte (0 false, 1 true); counts are 32-bit signed integers. */
#pragma once

#include <stdint.h>

#include "velto/host_context.h"

#ifdef __cplusplus
#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define VELTO_EXPORT extern __attribute__((visibility("default")))
#endif

/* Copies "1.0.3.2;20120628" and a zero byte (17 bytes) into buffer. */
VELTO_EXPORT void GetVeltoVersion(char* buffer);
/* Checks PKG_SMS_DS.GetVersion against the required date; failures go to the host's log. */
VELTO_EXPORT uint8_t CheckDsPkgVersion(THostContext* host);

/* The generation engine. Calling order: start; read the counts and the state at will;
   stop, then poll VeltoCreateThreadIsRun until it is 0; free. The host context and what it
   points to stay alive until the free is done. */
/* Starts the generation thread unless a thread object exists (running, or ended and not freed). */
VELTO_EXPORT void StartVeltoCreateThread(THostContext* host, int32_t intervalSeconds);
/* Asks the thread to end after its current pass and pause; never waits. */
VELTO_EXPORT void StopVeltoCreateThread(void);
/* Frees the thread object once its worker has ended; while it runs, does nothing. */
VELTO_EXPORT void FreeVeltoCreateThread(void);
VELTO_EXPORT uint8_t VeltoCreateThreadIsRun(void);
/* Counts since the thread object was made; without one, the values last read from it. */
VELTO_EXPORT int32_t GetVeltoCount(void);
VELTO_EXPORT int32_t GetDsWxCount(void);
VELTO_EXPORT uint8_t IsUseWx(void);
VELTO_EXPORT int32_t GetRecordCount(void);

/* The generation query window, modal over the application window (the host's main
   QWidget*); returns when it has closed. Passes the package gate first. */
VELTO_EXPORT void ShowDsLogSearchFrm(void* applicationHandle, THostContext* host);

/* The direct-sales configuration window, modal over the application window (the host's
   main QWidget*); returns when it has closed. Passes the package gate first. */
VELTO_EXPORT void ShowSynonymFrm(void* applicationHandle, THostContext* host);

/* The template management window, modal over the application window; returns when it
   has closed. Passes the package gate first. */
VELTO_EXPORT void ShowVeltoTaskFrm(void* applicationHandle, THostContext* host);

#ifdef __cplusplus
// Function types a host resolves with dlsym.
using GetVeltoVersionFn = void (*)(char*);
using CheckDsPkgVersionFn = uint8_t (*)(THostContext*);
using StartVeltoCreateThreadFn = void (*)(THostContext*, int32_t);
using StopVeltoCreateThreadFn = void (*)();
using FreeVeltoCreateThreadFn = void (*)();
using VeltoCreateThreadIsRunFn = uint8_t (*)();
using GetVeltoCountFn = int32_t (*)();
using GetDsWxCountFn = int32_t (*)();
using IsUseWxFn = uint8_t (*)();
using GetRecordCountFn = int32_t (*)();
using ShowDsLogSearchFrmFn = void (*)(void*, THostContext*);
using ShowSynonymFrmFn = void (*)(void*, THostContext*);
using ShowVeltoTaskFrmFn = void (*)(void*, THostContext*);
#endif
