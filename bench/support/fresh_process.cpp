/*
 * Starts the running program again as a child and carries the child's figures back through a pipe
 * on its standard output. Both processes fill the same table of measurements during static
 * initialization, so the parent passes only a name and arguments, and the child finds the function
 * itself. Whatever the child prints is parsed as figures, so main() has to call
 * RunFreshMeasurementIfAsked() before other code writes there.
 */
#include "support/fresh_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace benchsupport {

namespace {

constexpr char kFlag[] = "--fresh-process";

// Built on first use, since registrations in other source files may run before this file's own
// statics are set up.
std::map<std::string, Measurement>& Measurements() {
    static std::map<std::string, Measurement> measurements;
    return measurements;
}

}  // namespace

bool RegisterFreshMeasurement(const std::string& name, Measurement measurement) {
    Measurements()[name] = std::move(measurement);
    return true;
}

Figures MeasureInFreshProcess(const std::string& name, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"/proc/self/exe", kFlag, name};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe for a fresh process");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read loop below would never see the end
    // of the output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error(std::string("cannot start a fresh process: ") + std::strerror(spawned));
    }
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting: a child with more output than the pipe holds would block on
    // its write while the parent waited for its exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the fresh process for " + name + " failed: " + text);

    // A line "kb_per_row 0.25" becomes figures["kb_per_row"] = 0.25, so a key must hold no blanks.
    Figures figures;
    std::istringstream lines(text);
    std::string key;
    double value = 0;
    while (lines >> key >> value) figures[key] = value;
    return figures;
}

int RunFreshMeasurementIfAsked(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], kFlag) != 0) return -1;
    const auto found = Measurements().find(argv[2]);
    if (found == Measurements().end()) {
        std::printf("error: no measurement %s\n", argv[2]);
        return 2;
    }
    try {
        for (const auto& [key, value] : found->second(std::vector<std::string>(argv + 3, argv + argc)))
            std::printf("%s %.17g\n", key.c_str(), value);
        return 0;
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
}

}  // namespace benchsupport
