// Reads what a service log file gained since the last look, as UTF-8 lines without stamps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class LogFileReader {
public:
    explicit LogFileReader(std::filesystem::path file) : file_(std::move(file)) {}

    // The lines written since the last call (or since construction), oldest first.
    std::vector<std::string> TakeLines();

private:
    std::filesystem::path file_;
    size_t bytesRead_ = 0;
};

}  // namespace testsupport
