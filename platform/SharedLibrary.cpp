/*
 * Each object owns at most one dlopen handle. Move transfers it, while Load and the destructor
 * close any handle held before.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace vqz {

SharedLibrary::~SharedLibrary() { Unload(); }

// std::exchange leaves the source null, so only one object ever calls dlclose on a handle.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

bool SharedLibrary::Load(const std::string& path, std::string* error) {
    Unload();
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_ && error) {
        // dlerror can return null, and then the path is named instead.
        const char* msg = ::dlerror();
        *error = msg ? msg : "cannot load " + path;
    }
    return handle_ != nullptr;
}

void SharedLibrary::Unload() {
    if (handle_) ::dlclose(std::exchange(handle_, nullptr));
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace vqz
