// A Windows INI file as the profile routines of Windows treat it: sections and keys matched
// without regard to letter case (ASCII letters), values trimmed of blanks and tabs on read,
// every other line, section and their order kept when it is written back. The file holds
// GBK bytes: the text operations convert from and to UTF-8, the byte operations do not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // Reads the file afresh; a missing file (or folder) is an empty one. An unreadable file
    // raises std::runtime_error and leaves the content empty. A UTF-8 byte-order mark ahead
    // of the first line is passed over, and Bytes() does not write it back: the file holds GBK.
    void Load();
    // The content in the file's form (lines ended by CR LF).
    std::string Bytes() const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    std::string ReadBytes(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // A value that is no whole decimal number within 32 bits reads as the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // A value holding a zero byte, CR or LF would break the file: std::invalid_argument.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteBytes(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void EraseSection(std::string_view section);

    // Whether a value written now reads back byte for byte.
    static bool ReadsBackUnchanged(std::string_view value);

private:
    struct Section {
        std::string name;
        std::string header;              // the line as it stands
        std::vector<std::string> lines;  // up to the next header
    };

    std::optional<std::string> RawValue(std::string_view section, std::string_view key) const;

    std::string path_;
    std::vector<std::string> preamble_;  // lines ahead of the first section
    std::vector<Section> sections_;
};
