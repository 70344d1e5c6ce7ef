/*
 * Keeps an INI file in memory as its lines, grouped under the header they follow, and parses a
 * line only when a key is looked up. The read methods all go through RawValue, and the write
 * methods through WriteBytes, which changes one line and leaves the others alone. Nothing here
 * writes to disk: a caller loads, edits and then stores what Bytes returns. Without a Load the
 * content starts empty, and a new Load discards unsaved edits.
 */
#include "shared/config/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "db/ascii_case.h"
#include "shared/text/gbk.h"

namespace {

// Bytes a value cannot hold: they would end its line or the text.
constexpr std::string_view kLineBreaking("\0\r\n", 3);
// What an editor that saves UTF-8 may put ahead of the first line.
constexpr std::string_view kUtf8ByteOrderMark("\xEF\xBB\xBF");

std::string_view TrimBlanksAndTabs(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    // Text of blanks only gives an empty view; past this point the search from the end must find a
    // character.
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The section name of a header line, or none when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = TrimBlanksAndTabs(line);
    if (!line.starts_with('[')) return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the bracket is ignored: " [ A ] x" gives "A".
    return TrimBlanksAndTabs(line.substr(1, close - 1));
}

// Both views point into the parsed line, so they hold only while that line lives unchanged.
struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// Comment lines and lines without "=" hold no key.
std::optional<KeyValue> ParseKeyLine(std::string_view line) {
    // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || TrimBlanksAndTabs(line).starts_with(';')) return std::nullopt;
    return KeyValue{TrimBlanksAndTabs(line.substr(0, eq)), TrimBlanksAndTabs(line.substr(eq + 1))};
}

// The whole file; none when it (or its folder) does not exist.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is not a folder, which counts as missing too.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw std::runtime_error("Unable to read " + path + ": " + std::strerror(errno));
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read may return less than the buffer holds; only zero marks the end of the file.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw std::runtime_error("Unable to read " + path + ": " + std::strerror(error));
        }
        content.append(buffer, size_t(n));
    }
    ::close(fd);
    return content;
}

}  // namespace

void IniFile::Load() {
    // Cleared before reading, so a read that throws leaves no content of an earlier load.
    preamble_.clear();
    sections_.clear();
    const std::optional<std::string> content = ReadWholeFile(path_);
    if (!content) return;
    std::string_view text = *content;
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // The CR goes because Bytes adds CR LF to each line; a file with bare LF endings is
        // therefore written back with CR LF.
        if (line.ends_with('\r')) line.pop_back();
        if (auto name = HeaderName(line))
            sections_.push_back({std::string(*name), line, {}});
        else
            (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
    }
}

std::string IniFile::Bytes() const {
    std::string out;
    for (const auto& line : preamble_) out += line + "\r\n";
    for (const auto& section : sections_) {
        out += section.header + "\r\n";
        for (const auto& line : section.lines) out += line + "\r\n";
    }
    return out;
}

std::optional<std::string> IniFile::RawValue(std::string_view section, std::string_view key) const {
    for (const auto& s : sections_) {
        if (!db::EqualsIgnoreCase(s.name, section)) continue;
        // The first line with the key wins. WriteBytes replaces that same line, so a new value is
        // the one read next.
        for (const auto& line : s.lines)
            if (auto kv = ParseKeyLine(line); kv && db::EqualsIgnoreCase(kv->key, key)) return std::string(kv->value);
        return std::nullopt;  // the first section of the name is the one read
    }
    return std::nullopt;
}

std::string IniFile::ReadBytes(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    // The default stands in for a missing key only; a key with nothing after "=" gives an empty
    // string.
    return RawValue(section, key).value_or(std::string(defaultValue));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const std::optional<std::string> raw = RawValue(section, key);
    // The default is returned as given, without conversion, so it must already be UTF-8.
    return raw ? gbk::ToUtf8(*raw) : std::string(defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const {
    const std::string text = RawValue(section, key).value_or("");
    std::string_view digits = text;
    // from_chars accepts a minus sign but no plus sign, so the plus is taken off first.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the whole value: "12x" stops at the x and "3000000000" overflows, so
    // both give the default.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
    return value;
}

void IniFile::WriteBytes(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before anything changes. A line break in the value would make its remainder a line
    // of its own, which could read as another key or a header.
    if (value.find_first_of(kLineBreaking) != std::string_view::npos)
        throw std::invalid_argument("The value of key " + std::string(key) + " holds a line break or zero byte");
    // The line is built anew, so "Key = old" becomes "Key=new", with the key spelled as the caller
    // gives it.
    std::string line = std::string(key) + "=" + std::string(value);
    auto found = std::find_if(sections_.begin(), sections_.end(),
                              [&](const Section& s) { return db::EqualsIgnoreCase(s.name, section); });
    if (found == sections_.end()) {
        sections_.push_back({std::string(section), "[" + std::string(section) + "]", {std::move(line)}});
        return;
    }
    auto& lines = found->lines;
    for (auto& existing : lines)
        if (auto kv = ParseKeyLine(existing); kv && db::EqualsIgnoreCase(kv->key, key)) {
            existing = std::move(line);
            return;
        }
    // A new key follows the section's last line that is not blank, so blank separators stay.
    auto last = std::find_if(lines.rbegin(), lines.rend(),
                             [](const std::string& l) { return !TrimBlanksAndTabs(l).empty(); });
    // base() points just after the line found: with "a=1" and two blank lines the key goes in
    // second. If all lines are blank, it goes first.
    lines.insert(last.base(), std::move(line));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    WriteBytes(section, key, gbk::FromUtf8(value));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteBytes(section, key, std::to_string(value));
}

void IniFile::EraseSection(std::string_view section) {
    // Removes every section of that name. If only the first went, a later duplicate would become
    // the one that is read.
    std::erase_if(sections_, [&](const Section& s) { return db::EqualsIgnoreCase(s.name, section); });
}

bool IniFile::ReadsBackUnchanged(std::string_view value) {
    // Trimming only shortens, so an equal size means nothing was cut: " a" shrinks from 2 to 1 and
    // fails, while an empty value passes.
    return value.find_first_of(kLineBreaking) == std::string_view::npos &&
           TrimBlanksAndTabs(value).size() == value.size();
}
