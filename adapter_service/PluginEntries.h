#pragma once
// The bound entry points of a storage plug-in, one per export, each null when the plug-in does
// not export that name.
#include <optional>
#include <string>

#include "platform/SharedLibrary.h"
#include "storage_xml/PluginApi.h"

namespace vqz::adapter {

struct PluginEntries {
    PluginInitFn Init = nullptr;
    PluginInsertSessionFn InsertSession = nullptr;
    PluginInsertEventFn InsertEvent = nullptr;
    PluginGetSessionsInfoFn GetSessionsInfo = nullptr;
    PluginDeleteAllSessionsFn DeleteAllSessions = nullptr;
    PluginDeleteSessionFn DeleteSession = nullptr;
    PluginGetAllSessionsFn GetAllSessions = nullptr;
    PluginGetOptionsFn GetOptions = nullptr;
    PluginSetOptionsFn SetOptions = nullptr;
    PluginDisconnectFn Disconnect = nullptr;
    PluginGetDllInfoFn GetDllInfo = nullptr;
    PluginGetQuerySessionsFn GetQuerySessions = nullptr;

    // Looks the twelve exports up by name in the loaded library.
    static PluginEntries Bind(const SharedLibrary& library);
};

// Loads the file as a storage plug-in: a shared library that exports "_Init", through which
// every storage handle comes. Nothing when it is one; otherwise why not, in the loader's words,
// with nothing left loaded.
std::optional<std::string> LoadStoragePlugin(SharedLibrary& library, const std::string& path);

}  // namespace vqz::adapter
