// velto-host: the stand-in of the platform's host program.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <unistd.h>

#include "ds_demo_command.h"
#include "host_gui.h"
#include "host_session.h"
#include "installed_files.h"
#include "log_printer.h"
#include "run_command.h"
#include "schema/platform_schema.h"
#include "ui/host_folder.h"
#include "velto/exports.h"
#include "velto_library.h"

namespace {

const char* kUsage = R"(usage: velto-host [options] <command>

Commands:
  create-demo   create a new platform database with the demo data (an existing
                SQLite file of that name is replaced; a PostgreSQL database must
                be empty)
  create-ds-demo
                create a new direct-sales database with demo records (--ds-db;
                directsales.db in the host folder by default) and map the SMS
                interface table to it in database mode (on a platform database
                made by create-demo)
  version       print the library's version (GetVeltoVersion)
  check         check the platform package version (CheckDsPkgVersion)
  gui           open the main window: log lines, engine counters with start and
                stop, library windows
  run           run the generation engine: log lines and counters as they come,
                until Ctrl-C or --seconds; ends with "records=R sms=S wechat=W"
  help          show this text

Options:
  --db <database>        SQLite file, or a connection string such as
                         "Provider=SQLite;Data Source=platform.db" or
                         "Provider=PostgreSQL;Data Source=host[:port]/database;
                          User ID=<role>;Password=<password>";
                         default: platform.db in the host folder
  --operator <code>      operator code of the host context (default: admin)
  --host-dir <folder>    host program's folder for settings files (default: the
                         executable's folder, or VELTO_HOST_DIR)
  --log-dir <folder>     service log folder (default: <host folder>/log)
  --library <file>       libvelto.so to load (default: beside the host, or VELTO_LIBRARY)
  --seconds <n>          run: stop after n seconds (default: at Ctrl-C);
                         gui --picture: start the engine and run it n seconds
                         before the picture, then print its counts
  --interval <n>         run, gui: seconds between passes (default: 5)
  --ds-db <database>     create-ds-demo: the direct-sales database, as --db takes
                         it (an SQLite file is replaced; a PostgreSQL database
                         must be empty); default: directsales.db in the host folder
  --ds-rows <n>          create-ds-demo: number of direct-sales records (default: 200)
  --picture <file>       gui: save the main window as PNG and exit (offscreen
                         when there is no display)
)";

struct Arguments {
    HostOptions host;
    std::string library;
    std::string command;
    std::string picture;
    RunOptions run;
    std::string dsDatabase;
    std::string dsRows;
};

bool Parse(int argc, char** argv, Arguments& args) {
    std::map<std::string, std::string*> options{{"--db", &args.host.database},
                                                 {"--operator", &args.host.operatorCode},
                                                 {"--host-dir", &args.host.hostFolder},
                                                 {"--log-dir", &args.host.logFolder},
                                                 {"--library", &args.library},
                                                 {"--picture", &args.picture},
                                                 {"--seconds", &args.run.seconds},
                                                 {"--interval", &args.run.interval},
                                                 {"--ds-db", &args.dsDatabase},
                                                 {"--ds-rows", &args.dsRows}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") { args.command = "help"; return true; }
        if (auto it = options.find(arg); it != options.end()) {
            if (++i >= argc) return false;
            *it->second = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else if (args.command.empty()) {
            args.command = arg;
        } else {
            return false;
        }
    }
    if (args.command.empty()) args.command = "help";
    if (args.library.empty()) args.library = VeltoLibrary::DefaultPath();
    return true;
}

int CreateDemo(HostSession& session) {
    session.RemoveEmbeddedDatabase();
    session.Connection().OpenOrCreate();
    schema::CreatePlatformDatabase(session.Connection(), true);
    std::printf("platform database created: %s\n", HostSession::Displayable(session.Connection().ConnectionString()).c_str());
    if (std::string written = InstallMissingFiles(ui::HostFolder()); !written.empty())
        std::printf("installed into %s: %s\n", ui::HostFolder().c_str(), written.c_str());
    return 0;
}

int Version(const VeltoLibrary& library) {
    char buffer[17] = {};
    library.Resolve<GetVeltoVersionFn>("GetVeltoVersion")(buffer);
    std::printf("Velto version: %s\n", buffer);
    return 0;
}

int Check(HostSession& session, const VeltoLibrary& library) {
    bool ok = library.Resolve<CheckDsPkgVersionFn>("CheckDsPkgVersion")(session.Context()) != 0;
    PrintLog(session);
    std::printf("package check: %s\n", ok ? "passed" : "failed");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args.command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        schema::RegisterPackages();
        HostSession session(args.host);
        if (args.command == "create-demo") return CreateDemo(session);
        if (args.command == "create-ds-demo") return CreateDsDemo(session, args.dsDatabase, args.dsRows);
        VeltoLibrary library(args.library);
        if (args.command == "version") return Version(library);
        session.Connection().Open();
        if (args.command == "check") return Check(session, library);
        if (args.command == "run") return RunEngine(session, library, args.run);
        if (args.command == "gui") return RunMainWindow(argc, argv, session, library, args.run, args.picture);
        std::fprintf(stderr, "unknown command: %s\n\n%s", args.command.c_str(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velto-host: %s\n", e.what());
        return 1;
    }
}
