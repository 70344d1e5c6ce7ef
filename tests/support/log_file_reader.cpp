#include "support/log_file_reader.h"

#include <algorithm>

#include "shared/text/gbk.h"
#include "support/temp_dir.h"
#include "support/test_host.h"

namespace testsupport {

std::vector<std::string> LogFileReader::TakeLines() {
    const std::string bytes = ReadFile(file_);
    const std::string text = gbk::ToUtf8(bytes.substr(std::min(bytesRead_, bytes.size())));
    bytesRead_ = bytes.size();
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(WithoutStamp(text.substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

}  // namespace testsupport
