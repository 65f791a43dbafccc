/*
 * Binds a loaded plug-in's exports by name into a table of function pointers, and accepts a file
 * as a plug-in only when it exports "_Init".
 */
#include "adapter_service/PluginEntries.h"

namespace vqz::adapter {

PluginEntries PluginEntries::Bind(const SharedLibrary& library) {
    PluginEntries e;
    // Each lookup stands alone: a missing export leaves only its own pointer null, and
    // ServerExecute checks that pointer before it calls the command's function.
    e.Init = library.Function<PluginInitFn>("_Init");
    e.InsertSession = library.Function<PluginInsertSessionFn>("_Insert_Session");
    e.InsertEvent = library.Function<PluginInsertEventFn>("_Insert_Event");
    e.GetSessionsInfo = library.Function<PluginGetSessionsInfoFn>("_Get_SessionsInfo");
    e.DeleteAllSessions = library.Function<PluginDeleteAllSessionsFn>("_Delete_All_Sessions");
    e.DeleteSession = library.Function<PluginDeleteSessionFn>("_Delete_Session");
    e.GetAllSessions = library.Function<PluginGetAllSessionsFn>("_Get_All_Sessions");
    e.GetOptions = library.Function<PluginGetOptionsFn>("_GetOptions");
    e.SetOptions = library.Function<PluginSetOptionsFn>("_SetOptions");
    e.Disconnect = library.Function<PluginDisconnectFn>("_Disconnect");
    e.GetDllInfo = library.Function<PluginGetDllInfoFn>("_GetDllInfo");
    e.GetQuerySessions = library.Function<PluginGetQuerySessionsFn>("_Get_Query_Sessions");
    return e;
}

std::optional<std::string> LoadStoragePlugin(SharedLibrary& library, const std::string& path) {
    std::string why;
    if (!library.Load(path, &why)) return why;
    // Without "_Init" no storage handle can be made, so the library is unloaded and the caller is
    // left with nothing to bind.
    if (!library.Symbol("_Init")) {
        library.Unload();
        return path + ": exports no \"_Init\", so it is no storage plug-in";
    }
    return std::nullopt;
}

}  // namespace vqz::adapter
