#pragma once
// A module of the program's own: a shared library beside it that holds a part whose libraries
// the program should not load at start (the sound system). It is loaded on first need and
// stays loaded to the end of the process, since the objects it makes use its code.
#include <memory>
#include <stdexcept>
#include <string>

namespace vqz {

// The exported function of the module at path, loading the module on the first call; throws
// std::runtime_error naming the module when it cannot be loaded or lacks the function.
void* ProgramModuleFunction(const std::string& path, const char* function);

// A new object of the module, made by its exported function `T* function()`.
template <typename T>
std::unique_ptr<T> MakeFromProgramModule(const std::string& path, const char* function) {
    auto make = reinterpret_cast<T* (*)()>(ProgramModuleFunction(path, function));
    std::unique_ptr<T> object(make());
    if (!object) throw std::runtime_error(path + ": " + function + " made nothing");
    return object;
}

}  // namespace vqz
