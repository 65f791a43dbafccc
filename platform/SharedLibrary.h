#pragma once
// A shared library loaded with dlopen (absolute path, RTLD_NOW | RTLD_LOCAL).
#include <string>

namespace vqz {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;

    // Loads the library (unloading one held before); false with the loader's message on failure.
    bool Load(const std::string& path, std::string* error = nullptr);
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    // The exported symbol, or null when it is missing or nothing is loaded.
    void* Symbol(const char* name) const;

    template <typename F>
    F Function(const char* name) const { return reinterpret_cast<F>(Symbol(name)); }

private:
    void* handle_ = nullptr;
};

}  // namespace vqz
