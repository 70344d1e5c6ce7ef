#include "support/test_host.h"

namespace testsupport {

std::vector<std::string> TakeLogTexts(HostRecords& host) {
    std::vector<std::string> texts;
    for (auto& e : host.DrainLog()) texts.push_back(e->Text);
    return texts;
}

std::vector<std::string> TakeLogLines(HostRecords& host) {
    std::vector<std::string> lines;
    for (const std::string& text : TakeLogTexts(host)) lines.push_back(WithoutStamp(text));
    return lines;
}

std::string WithoutStamp(const std::string& line) {
    // "[yyyy-mm-dd hh:mm:ss] " is 22 bytes.
    return line.size() >= 22 && line[0] == '[' && line[20] == ']' ? line.substr(22) : line;
}

}  // namespace testsupport
