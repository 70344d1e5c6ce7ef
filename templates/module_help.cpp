#include "module_help.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "ui/host_folder.h"
#include "ui/message_box.h"

namespace templates {

namespace {

using ShowModuleHelpFn = void (*)(void* window, THostContext* host, const char* topic);

// Looked up at every use, so that a help library installed while the host runs is found;
// once loaded it stays loaded.
ShowModuleHelpFn BindShowModuleHelp(std::string& error) {
    const std::string beside = (std::filesystem::path(ui::HostFolder()) / kHelpLibrary).string();
    void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen(kHelpLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        error = text ? text : kHelpLibrary;
        return nullptr;
    }
    auto bound = reinterpret_cast<ShowModuleHelpFn>(dlsym(handle, "ShowModuleHelp"));
    if (!bound) {
        const char* text = dlerror();
        error = text ? text : "ShowModuleHelp";
        dlclose(handle);
    }
    return bound;
}

}  // namespace

void ShowModuleHelp(void* applicationWindow, THostContext* host, const char* topic) {
    std::string error;
    if (ShowModuleHelpFn show = BindShowModuleHelp(error))
        show(applicationWindow, host, topic);
    else
        ui::ShowMessage("无法打开帮助：" + error, "提示", ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace templates
