/*
 * Each module path is loaded once into a process-wide map, and every lookup runs under one mutex.
 */
#include "platform/ProgramModule.h"

#include <map>
#include <mutex>

#include "platform/SharedLibrary.h"

namespace vqz {

void* ProgramModuleFunction(const std::string& path, const char* function) {
    // Never unloaded: objects the module made may live until the process ends.
    static std::mutex mutex;
    // The map is never deleted, so no SharedLibrary destructor calls dlclose during static
    // teardown.
    static auto* modules = new std::map<std::string, SharedLibrary>;
    const std::lock_guard lock(mutex);
    // operator[] inserts an empty entry on first use. A failed load leaves it unloaded, so the
    // next call tries again.
    SharedLibrary& module = (*modules)[path];
    if (!module.IsLoaded()) {
        std::string error;
        if (!module.Load(path, &error)) throw std::runtime_error("Cannot load " + path + ": " + error);
    }
    void* symbol = module.Symbol(function);
    if (!symbol) throw std::runtime_error(path + " has no function " + function);
    return symbol;
}

}  // namespace vqz
