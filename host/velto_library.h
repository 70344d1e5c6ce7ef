// libvelto.so loaded with dlopen, its exports resolved by name, as the platform's host does.
#pragma once

#include <stdexcept>
#include <string>

class VeltoLibrary {
public:
    // Raises std::runtime_error with dlerror's text when the library cannot be loaded.
    explicit VeltoLibrary(const std::string& path);
    ~VeltoLibrary();
    VeltoLibrary(const VeltoLibrary&) = delete;
    VeltoLibrary& operator=(const VeltoLibrary&) = delete;

    // The export of that name; raises std::runtime_error when it is missing.
    template <typename Fn>
    Fn Resolve(const char* name) const {
        return reinterpret_cast<Fn>(Symbol(name));
    }
    // The export of that name, or null when this build of the library lacks it.
    template <typename Fn>
    Fn Find(const char* name) const {
        return reinterpret_cast<Fn>(FindSymbol(name));
    }

    // Where the host looks for the library: VELTO_LIBRARY, else beside its own libraries.
    static std::string DefaultPath();

private:
    void* Symbol(const char* name) const;
    void* FindSymbol(const char* name) const;
    void* handle_;
};
