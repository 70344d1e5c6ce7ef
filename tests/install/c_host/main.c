/* A host written in C: it loads libvelto.so with dlopen, as the platform's host does,
   resolves the exports by name with the types the header declares, and calls those that
   need no host records. */
#include <dlfcn.h>
#include <stdio.h>

#include "velto/exports.h"

/* The export of that name; a data pointer turned into a function pointer the POSIX way. */
static int Resolve(void* library, const char* name, void* function) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        fprintf(stderr, "missing export %s\n", name);
        return 0;
    }
    *(void**)function = symbol;
    return 1;
}

int main(void) {
    __typeof__(&GetVeltoVersion) getVersion;
    __typeof__(&VeltoCreateThreadIsRun) isRunning;
    __typeof__(&GetVeltoCount) smsCount;
    __typeof__(&GetRecordCount) recordCount;
    __typeof__(&CheckDsPkgVersion) checkPackage;
    char version[17] = {0};
    THostContext context = {0}; /* no host records: the package check has no database */
    void* library = dlopen(VELTO_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    if (!Resolve(library, "GetVeltoVersion", &getVersion) || !Resolve(library, "VeltoCreateThreadIsRun", &isRunning) ||
        !Resolve(library, "GetVeltoCount", &smsCount) || !Resolve(library, "GetRecordCount", &recordCount) ||
        !Resolve(library, "CheckDsPkgVersion", &checkPackage))
        return 1;
    getVersion(version);
    printf("version=%s running=%d sms=%d records=%d check=%d\n", version, isRunning(), (int)smsCount(),
           (int)recordCount(), checkPackage(&context));
    dlclose(library);
    return 0;
}
