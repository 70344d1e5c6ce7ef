// A channel adapter of one call shape (chosen when built), reporting the channel text a
// test gave it and recording how it was called.
#include <cstring>
#include <string>

#include "velto/host_context.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr size_t kBufferSize = 1001;
constexpr size_t kErrorSize = 1024;

std::string channels;
bool answer = true;
std::string errorText;
int calls = 0;
bool zeroed = true;
THostContext* lastHost = nullptr;

bool AllZero(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

void Fill(char* buffer) {
    ++calls;
    zeroed = zeroed && AllZero(buffer, kBufferSize);
    std::strncpy(buffer, channels.c_str(), kBufferSize - 1);
}
}  // namespace

// What the next calls report: the channel text (GBK), and for the shape with a result
// that result and the error text.
FIXTURE_EXPORT void FixtureSetChannels(const char* text, bool result, const char* error) {
    channels = text;
    answer = result;
    errorText = error;
}

// Calls so far; whether every buffer arrived zeroed; the host context of the last call.
FIXTURE_EXPORT int FixtureCalls(bool* buffersZeroed, THostContext** host) {
    *buffersZeroed = zeroed;
    *host = lastHost;
    return calls;
}

#if defined(PIPE_SHAPE_BUFFER)
FIXTURE_EXPORT void GetEnabledPipes(char* buffer) { Fill(buffer); }
#elif defined(PIPE_SHAPE_HOST)
FIXTURE_EXPORT void GetEnabledPipes(char* buffer, THostContext* host) {
    lastHost = host;
    Fill(buffer);
}
#elif defined(PIPE_SHAPE_SCRATCH)
FIXTURE_EXPORT void GetEnabledPipes(std::string* scratch, char* buffer) {
    *scratch = "left by the adapter";
    Fill(buffer);
}
#elif defined(PIPE_SHAPE_ERROR)
FIXTURE_EXPORT bool GetEnabledPipes(THostContext* host, char* buffer, char* error) {
    lastHost = host;
    zeroed = zeroed && AllZero(error, kErrorSize);
    Fill(buffer);
    if (!answer) std::strncpy(error, errorText.c_str(), kErrorSize - 1);
    return answer;
}
#endif
