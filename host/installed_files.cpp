#include "installed_files.h"

#include <QFile>

#include <filesystem>
#include <stdexcept>

namespace {

// The grid layouts of the generation query window; nothing in the library creates them.
const char* const kInstalled[] = {"DsGridConfig.xml"};

}  // namespace

bool CreateHelpFolder(const std::string& hostFolder) {
    return std::filesystem::create_directories(std::filesystem::path(hostFolder) / "help");
}

std::string InstallMissingFiles(const std::string& hostFolder) {
    std::string written = CreateHelpFolder(hostFolder) ? "help/" : "";
    for (const char* name : kInstalled) {
        const std::filesystem::path target = std::filesystem::path(hostFolder) / name;
        if (std::filesystem::exists(target)) continue;
        if (!QFile::copy(QString(":/install/") + name, QString::fromStdString(target.string())))
            throw std::runtime_error(std::string("cannot write ") + target.string());
        // Resource copies are read-only; the layout file is saved by the library.
        std::filesystem::permissions(target, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        written += (written.empty() ? "" : " ") + std::string(name);
    }
    return written;
}
