// The twelve functions of the storage plug-in interface. Each looks its handle up and hands
// the call to the instance; no exception leaves through them: a failure gives the result the
// service answers with the command's failure reply (0, or the status text "0"). Every request
// they refuse is reported to the host's log here, with its reason.
#include "storage_xml/BoundedCopy.h"
#include "storage_xml/HostLog.h"
#include "storage_xml/InstanceTable.h"
#include "storage_xml/PluginApi.h"
#include "storage_xml/StorageError.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#define OMBRITH_EXPORT extern "C" __attribute__((visibility("default")))

using vqz::plugin::PluginHandle;
using vqz::storage::CXMLBase;

namespace {

std::string Arg(const char* text) {
    return text ? std::string(text) : std::string();
}

void Refused(const char* function, const std::string& why) {
    vqz::storage::ReportToHost(std::string(function) + " refused: " + (why.empty() ? "no reason given" : why));
}

// What the instance got past while it did the work.
void Noted(const char* function, const std::string& what) {
    if (!what.empty()) vqz::storage::ReportToHost(std::string(function) + ": " + what);
}

// What the instance got past, a line each; also when the call then failed.
void LogNotes(const char* function, CXMLBase* instance) noexcept {
    try {
        if (instance)
            for (const std::string& note : instance->TakeNotes()) Noted(function, note);
    } catch (...) {
    }
}

std::string NoInstance(PluginHandle handle) {
    return "handle " + std::to_string(handle) + " names no storage instance";
}

// An integer result: 0 for no instance and for any failure.
template <typename Work>
std::int32_t WithInstance(const char* function, PluginHandle handle, Work work) {
    std::shared_ptr<CXMLBase> instance;
    try {
        instance = vqz::storage::Instances().Find(handle);
        if (!instance) {
            Refused(function, NoInstance(handle));
            return 0;
        }
        instance->TakeReport();  // nothing an earlier call that failed left
        instance->TakeNotes();
        const std::int32_t result = work(*instance);
        LogNotes(function, instance.get());
        if (result == 0) Refused(function, instance->TakeReport());
        else Noted(function, instance->TakeReport());
        return result;
    } catch (...) {
        LogNotes(function, instance.get());
        Refused(function, vqz::storage::CaughtFailure());
        return 0;
    }
}

// A text result: out untouched and the empty status for no instance; the text copied into out
// when it fits its limit (kStatusTooLong and nothing written when not); whenNothing when the
// instance produced no text; kStatusGivenUp when the host ended a lock wait or a listing;
// kStatusFailed on any other failure.
template <typename Produce>
const char* WithText(const char* function, PluginHandle handle, char* out, std::size_t limit,
                     const char* whenNothing, Produce produce) {
    using namespace vqz::plugin;
    std::shared_ptr<CXMLBase> instance;
    try {
        instance = vqz::storage::Instances().Find(handle);
        if (!instance) {
            Refused(function, NoInstance(handle));
            return kStatusOk;
        }
        instance->TakeReport();  // nothing an earlier call that failed left
        instance->TakeNotes();
        const std::optional<std::string> text = produce(*instance);
        LogNotes(function, instance.get());
        const std::string report = instance->TakeReport();
        if (!text) {
            Refused(function, report);
            return whenNothing;
        }
        Noted(function, report);
        if (vqz::storage::CopyBounded(out, limit, *text)) return kStatusOk;
        Refused(function, "its text of " + std::to_string(text->size()) + " bytes does not fit the caller's buffer of " +
                              std::to_string(limit) + " bytes");
        return kStatusTooLong;
    } catch (const vqz::storage::GivenUpForHost& e) {
        LogNotes(function, instance.get());
        Refused(function, e.what());
        return kStatusGivenUp;
    } catch (const vqz::storage::TextTooLong& e) {
        LogNotes(function, instance.get());
        Refused(function, e.what());
        return kStatusTooLong;
    } catch (...) {
        LogNotes(function, instance.get());
        Refused(function, vqz::storage::CaughtFailure());
        return kStatusFailed;
    }
}

}  // namespace

OMBRITH_EXPORT std::int32_t _Init(const char*, const char*, const char*, const char*, std::int32_t) {
    try {
        std::string report;
        const PluginHandle handle = vqz::storage::Instances().Open(&report);
        if (handle == vqz::plugin::kNoHandle) Refused("_Init", report);
        else Noted("_Init", report);
        return handle;
    } catch (...) {
        Refused("_Init", vqz::storage::CaughtFailure());
        return 0;
    }
}

OMBRITH_EXPORT std::int32_t _Disconnect(std::int32_t handle) {
    try {
        vqz::storage::Instances().Close(handle);
    } catch (...) {
    }
    return 1;
}

OMBRITH_EXPORT std::int32_t _Insert_Session(std::int32_t handle, std::int32_t type, const char* param1,
                                            const char* param2, const char* param3, const char* param4,
                                            const char* param5, const char* dateTime) {
    return WithInstance("_Insert_Session", handle, [&](CXMLBase& base) {
        return base.InsertSession(type, param1, param2, param3, param4, param5, dateTime);
    });
}

OMBRITH_EXPORT std::int32_t _Insert_Event(std::int32_t handle, std::int32_t session, std::int32_t eventType,
                                          std::int32_t code, const char* info, const char* dateTime) {
    return WithInstance("_Insert_Event", handle, [&](CXMLBase& base) {
        return base.InsertEvent(session, eventType, code, info, dateTime);
    });
}

// A session without a file gives the null status and leaves out unwritten.
OMBRITH_EXPORT const char* _Get_SessionsInfo(std::int32_t handle, char* out, std::int32_t session) {
    return WithText("_Get_SessionsInfo", handle, out, vqz::plugin::kSessionBufferSize, nullptr,
                    [&](CXMLBase& base) { return base.GetSessionInfo(session, vqz::plugin::kSessionBufferSize); });
}

OMBRITH_EXPORT std::int32_t _Delete_All_Sessions(std::int32_t handle) {
    return WithInstance("_Delete_All_Sessions", handle, [](CXMLBase& base) { return base.DeleteAllSessions(); });
}

OMBRITH_EXPORT std::int32_t _Delete_Session(std::int32_t handle, std::int32_t session) {
    return WithInstance("_Delete_Session", handle, [&](CXMLBase& base) { return base.DeleteSession(session); });
}

OMBRITH_EXPORT const char* _Get_All_Sessions(std::int32_t handle, char* out) {
    return WithText("_Get_All_Sessions", handle, out, vqz::plugin::kListingBufferSize, vqz::plugin::kStatusFailed,
                    [](CXMLBase& base) {
        return std::optional<std::string>(base.GetAllSessions(vqz::plugin::kListingBufferSize));
    });
}

OMBRITH_EXPORT const char* _Get_Query_Sessions(std::int32_t handle, char* out, const char* type,
                                               const char* param1, const char* param2, const char* param3,
                                               const char* param4, const char* param5, const char* dateTime,
                                               const char* id) {
    return WithText("_Get_Query_Sessions", handle, out, vqz::plugin::kListingBufferSize, vqz::plugin::kStatusFailed,
                    [&](CXMLBase& base) {
        const vqz::storage::SessionFilter filter{Arg(type),   Arg(param1), Arg(param2),  Arg(param3),
                                                 Arg(param4), Arg(param5), Arg(dateTime)};
        return base.GetQuerySessions(filter, id, vqz::plugin::kListingBufferSize);
    });
}

OMBRITH_EXPORT const char* _GetOptions(std::int32_t handle, char* out) {
    return WithText("_GetOptions", handle, out, vqz::plugin::kOptionsBufferSize, vqz::plugin::kStatusFailed,
                    [](CXMLBase& base) { return base.GetOptions(); });
}

OMBRITH_EXPORT std::int32_t _SetOptions(std::int32_t handle, const char* modem, const char* comPort,
                                        const char* waveDir, const char* tempDir) {
    return WithInstance("_SetOptions", handle, [&](CXMLBase& base) {
        return base.SetOptions(modem, comPort, waveDir, tempDir);
    });
}

// Works without any instance. The name fits even the service's smallest buffer.
OMBRITH_EXPORT char* _GetDllInfo(char* out) {
    vqz::storage::CopyBounded(out, vqz::plugin::kScanNameBufferSize, vqz::plugin::kXmlPluginName);
    return out;
}

// The exports have exactly the types the service binds them by.
static_assert(std::is_same_v<decltype(&_Init), PluginInitFn>);
static_assert(std::is_same_v<decltype(&_Disconnect), PluginDisconnectFn>);
static_assert(std::is_same_v<decltype(&_Insert_Session), PluginInsertSessionFn>);
static_assert(std::is_same_v<decltype(&_Insert_Event), PluginInsertEventFn>);
static_assert(std::is_same_v<decltype(&_Get_SessionsInfo), PluginGetSessionsInfoFn>);
static_assert(std::is_same_v<decltype(&_Delete_All_Sessions), PluginDeleteAllSessionsFn>);
static_assert(std::is_same_v<decltype(&_Delete_Session), PluginDeleteSessionFn>);
static_assert(std::is_same_v<decltype(&_Get_All_Sessions), PluginGetAllSessionsFn>);
static_assert(std::is_same_v<decltype(&_Get_Query_Sessions), PluginGetQuerySessionsFn>);
static_assert(std::is_same_v<decltype(&_GetOptions), PluginGetOptionsFn>);
static_assert(std::is_same_v<decltype(&_SetOptions), PluginSetOptionsFn>);
static_assert(std::is_same_v<decltype(&_GetDllInfo), PluginGetDllInfoFn>);
