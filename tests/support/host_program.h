// Runs a program as a shell would, for tests that drive the host program by its commands.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;      // as pclose gives it; 0 when the program exited with 0
    std::string output;   // standard output and standard error together
};

// The program with its arguments, each quoted for the shell.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace testsupport
