// The help library's one export, recording what it was called with.
#include <string>

#include "velto/host_context.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int calls = 0;
void* lastWindow = nullptr;
THostContext* lastHost = nullptr;
std::string lastTopic;
}  // namespace

FIXTURE_EXPORT void ShowModuleHelp(void* window, THostContext* host, const char* topic) {
    ++calls;
    lastWindow = window;
    lastHost = host;
    lastTopic = topic ? topic : "(null)";
}

// Calls so far, and the arguments of the last one.
FIXTURE_EXPORT int FixtureHelpCalls(void** window, THostContext** host, const char** topic) {
    *window = lastWindow;
    *host = lastHost;
    *topic = lastTopic.c_str();
    return calls;
}
