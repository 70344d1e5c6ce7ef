// The one error of the grid layout file: it cannot be loaded, a value cannot be read, or
// the file cannot be written. The text is what the operator sees after the caller's prefix.
#pragma once

#include <stdexcept>

namespace windows {

class GridCfgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file cannot be written; what was read still holds.
class GridCfgWriteError : public GridCfgError {
public:
    using GridCfgError::GridCfgError;
};

}  // namespace windows
