// Small layout files for the grid tests.
#pragma once

#include <filesystem>
#include <string>

namespace gridtest {

// One DBGRID_COLUMN element with its five values as texts (so that bad ones can be made).
std::string Column(const std::string& id, const std::string& name, const std::string& checked,
                   const std::string& width, const std::string& checkbox, const std::string& order);
// The same with numbers.
std::string Column(const std::string& id, const std::string& name, int checked, int width,
                   int checkbox, int order);
std::string Grid(const std::string& id, const std::string& columns);
// A whole UTF-8 layout file of the grids, on one line, so that any save shows in its bytes.
std::string Layout(const std::string& grids);

// Writes the layout file into the folder and returns its path.
std::filesystem::path WriteLayout(const std::filesystem::path& folder, const std::string& content);

}  // namespace gridtest
