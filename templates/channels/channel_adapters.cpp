#include "channel_adapters.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "shared/text/gbk.h"
#include "ui/host_folder.h"

namespace templates {

namespace {

using Shape = PipeCallShape;

// Loaded at first use and kept loaded, as the help library is.
void* BindAdapter(int interfaceNumber, std::string& error) {
    const std::string library = PipeAdapterLibrary(interfaceNumber);
    const std::string beside = (std::filesystem::path(ui::HostFolder()) / library).string();
    void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        error = text ? text : library;
        return nullptr;
    }
    void* function = dlsym(handle, kPipeAdapterFunction);
    if (!function) {
        const char* text = dlerror();
        error = text ? text : kPipeAdapterFunction;
        dlclose(handle);
    }
    return function;
}

// The text before the first zero byte, at most the whole buffer.
std::string UpToZero(const char* buffer, size_t size) { return std::string(buffer, strnlen(buffer, size)); }

}  // namespace

const std::vector<PipeInterface>& PipeInterfaces() {
    static const std::vector<PipeInterface> interfaces = {
        {1, 20, Shape::BufferAndHost},     {2, 28, Shape::HostText},         {3, 36, Shape::Buffer},
        {5, 52, Shape::Buffer},            {6, 60, Shape::Buffer},           {7, 68, Shape::Buffer},
        {9, 84, Shape::ScratchAndBuffer},  {8, 76, Shape::Buffer},           {10, 92, Shape::Buffer},
        {11, 100, Shape::Buffer},          {12, 108, Shape::Buffer},         {13, 116, Shape::Buffer},
        {14, 128, Shape::Buffer},          {15, 136, Shape::Buffer},         {16, 144, Shape::Buffer},
        {17, 152, Shape::Buffer},          {18, 160, Shape::Buffer},         {19, 168, Shape::Buffer},
        {20, 176, Shape::Buffer},          {21, 184, Shape::Buffer},         {22, 192, Shape::Buffer},
        {23, 200, Shape::Buffer},          {24, 208, Shape::Buffer},         {26, 216, Shape::Buffer},
        {25, 224, Shape::Buffer},          {27, 232, Shape::Buffer},         {28, 240, Shape::Buffer},
        {29, 248, Shape::Buffer},          {35, 296, Shape::HostBufferError}, {36, 304, Shape::Buffer},
        {37, 336, Shape::Buffer},          {39, 352, Shape::Buffer},         {40, 360, Shape::HostBufferError},
        {41, 368, Shape::HostBufferError}, {42, 376, Shape::ScratchAndBuffer}, {43, 312, Shape::Buffer},
        {44, 328, Shape::Buffer},          {46, 392, Shape::Buffer},         {47, 400, Shape::Buffer},
        {45, 384, Shape::Buffer},
    };
    return interfaces;
}

std::string PipeAdapterLibrary(int interfaceNumber) { return "libsmspipe" + std::to_string(interfaceNumber) + ".so"; }

PipeChannelText ReadPipeChannels(const PipeInterface& pipeInterface, THostContext* host) {
    PipeChannelText result;
    if (pipeInterface.shape == Shape::HostText) {
        result.ok = true;
        if (host && host->PipeSwitches) result.text = gbk::FromUtf8(host->PipeSwitches->Interface2Channels);
        return result;
    }
    void* function = BindAdapter(pipeInterface.number, result.error);
    if (!function) {
        result.notBound = true;
        return result;
    }
    char buffer[kPipeBufferSize] = {};
    switch (pipeInterface.shape) {
    case Shape::Buffer:
        reinterpret_cast<PipeBufferFn>(function)(buffer);
        break;
    case Shape::BufferAndHost:
        reinterpret_cast<PipeBufferHostFn>(function)(buffer, host);
        break;
    case Shape::ScratchAndBuffer: {
        std::string scratch;
        reinterpret_cast<PipeScratchBufferFn>(function)(&scratch, buffer);
        break;
    }
    case Shape::HostBufferError: {
        char error[kPipeErrorSize] = {};
        if (!reinterpret_cast<PipeHostBufferErrorFn>(function)(host, buffer, error)) {
            result.error = gbk::ToUtf8(UpToZero(error, kPipeErrorSize));
            return result;
        }
        break;
    }
    case Shape::HostText:
        break;
    }
    result.ok = true;
    result.text = UpToZero(buffer, kPipeBufferSize);
    return result;
}

}  // namespace templates
