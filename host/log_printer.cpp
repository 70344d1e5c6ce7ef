#include "log_printer.h"

#include <unistd.h>

#include <cstdio>

// Red alerts, green information, as the platform's log window shows them.
void PrintLog(HostSession& session) {
    bool colour = isatty(STDOUT_FILENO);
    for (auto& entry : session.DrainLog()) {
        std::string text = entry->Text;
        for (auto& c : text) if (c == '\r') c = '\n';
        const char* on = !colour ? "" : entry->Color == 255 ? "\033[31m" : entry->Color == 32768 ? "\033[32m" : "";
        std::printf("%s%s%s\n", on, text.c_str(), colour && *on ? "\033[0m" : "");
    }
    std::fflush(stdout);
}
