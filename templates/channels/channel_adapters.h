// The platform's channel adapters: one shared library per channel interface N,
// "libsmspipe<N>.so" in the host program's folder (or wherever the dynamic linker finds
// it), each exporting the one function "GetEnabledPipes" in the call shape of its
// interface. An adapter fills a zeroed buffer with the interface's enabled channels as
// GBK text "number,name;number,name;...", ended by a zero byte.
#pragma once

#include <string>
#include <vector>

#include "velto/host_context.h"

namespace templates {

inline constexpr size_t kPipeBufferSize = 1001;
inline constexpr size_t kPipeErrorSize = 1024;
inline constexpr char kPipeAdapterFunction[] = "GetEnabledPipes";

enum class PipeCallShape {
    HostText,         // no adapter: the host's channel text of interface 2
    Buffer,           // void (char* buffer)
    BufferAndHost,    // void (char* buffer, THostContext* host)
    ScratchAndBuffer, // void (std::string* scratch, char* buffer)
    HostBufferError,  // bool (THostContext* host, char* buffer, char* error)
};

using PipeBufferFn = void (*)(char* buffer);
using PipeBufferHostFn = void (*)(char* buffer, THostContext* host);
using PipeScratchBufferFn = void (*)(std::string* scratch, char* buffer);
using PipeHostBufferErrorFn = bool (*)(THostContext* host, char* buffer, char* error);

struct PipeInterface {
    int number;        // the channel interface
    int switchByte;    // its byte in TPipeSwitches
    PipeCallShape shape;
};

// Every channel interface in the order the channel list shows them.
const std::vector<PipeInterface>& PipeInterfaces();

// "libsmspipe<N>.so".
std::string PipeAdapterLibrary(int interfaceNumber);

// What asking an interface for its channels gave: the channel text (GBK) when ok; else
// the adapter's error text (UTF-8), or why it could not be called when notBound.
struct PipeChannelText {
    bool ok = false;
    bool notBound = false;
    std::string text;
    std::string error;
};

// Calls the interface's adapter (or reads the host's text of interface 2).
PipeChannelText ReadPipeChannels(const PipeInterface& pipeInterface, THostContext* host);

}  // namespace templates
