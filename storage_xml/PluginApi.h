#pragma once
// The storage plug-in interface: twelve C functions exported by name, the buffer limits the
// caller allocates, and the status texts. Shared by the XML storage plug-in and the adapter
// service that loads it. Texts are NUL-terminated Windows-1251; integers are 32-bit signed.
#include <cstddef>
#include <cstdint>

namespace vqz::plugin {

using PluginHandle = std::int32_t;  // 1..9,999; 0 = no storage instance

inline constexpr PluginHandle kNoHandle = 0;
inline constexpr PluginHandle kMaxHandle = 9999;

// Output buffer sizes, the terminating NUL included. The caller allocates them; the plug-in
// is not told the size and writes nothing that would not fit.
inline constexpr std::size_t kSessionBufferSize = 100'000;    // _Get_SessionsInfo
inline constexpr std::size_t kListingBufferSize = 7'000'000;  // _Get_All_Sessions, _Get_Query_Sessions
inline constexpr std::size_t kOptionsBufferSize = 10'000;     // _GetOptions, _GetDllInfo
inline constexpr std::size_t kScanNameBufferSize = 3'000;     // _GetDllInfo during the plug-in scan

// Status texts of the four text-producing handle functions. The caller judges by what was
// written into the buffer; a status other than kStatusOk (or null) means the call failed.
inline constexpr const char* kStatusOk = "";
inline constexpr const char* kStatusFailed = "0";
// The text would not fit its buffer: nothing was written.
inline constexpr const char* kStatusTooLong = "too long";
// The call was given up unserved because the host is ending the calls under way (see
// kHostStoppingSymbol): nothing was written, and nothing says the journal holds no text.
inline constexpr const char* kStatusGivenUp = "given up";

// The plug-in's display name, which the service uses as its key in "Adapter.ini".
inline constexpr const char* kXmlPluginName = "VAV Avevud 1.0";

// The log of the program that loaded the plug-in: a host may export a C function of this name
// and type (HostLogFn) from its executable (HostLog.list lists it for the linker). The XML
// plug-in hands it one line of text for every request it refuses, with the reason; without
// it, those lines go to stderr.
inline constexpr const char* kHostLogSymbol = "vqz_host_log";

// Whether the host is ending the calls under way (it stops, or replaces the plug-in): a host may
// export a C function of this name and type (HostStoppingFn) as it exports its log. The XML
// plug-in asks it while it waits for a lock another holds and between the files of a listing,
// and gives the wait or the listing up as soon as the answer is nonzero, so that a stop never
// waits on a lock or on a listing of the whole journal.
inline constexpr const char* kHostStoppingSymbol = "vqz_host_stopping";

}  // namespace vqz::plugin

extern "C" {

typedef std::int32_t (*PluginInitFn)(const char* host, const char* user, const char* password,
                                     const char* database, std::int32_t port);
typedef std::int32_t (*PluginDisconnectFn)(std::int32_t handle);
typedef std::int32_t (*PluginInsertSessionFn)(std::int32_t handle, std::int32_t type, const char* param1,
                                              const char* param2, const char* param3, const char* param4,
                                              const char* param5, const char* dateTime);
typedef std::int32_t (*PluginInsertEventFn)(std::int32_t handle, std::int32_t session, std::int32_t eventType,
                                            std::int32_t code, const char* info, const char* dateTime);
typedef const char* (*PluginGetSessionsInfoFn)(std::int32_t handle, char* out, std::int32_t session);
typedef std::int32_t (*PluginDeleteAllSessionsFn)(std::int32_t handle);
typedef std::int32_t (*PluginDeleteSessionFn)(std::int32_t handle, std::int32_t session);
typedef const char* (*PluginGetAllSessionsFn)(std::int32_t handle, char* out);
typedef const char* (*PluginGetQuerySessionsFn)(std::int32_t handle, char* out, const char* type,
                                                const char* param1, const char* param2, const char* param3,
                                                const char* param4, const char* param5, const char* dateTime,
                                                const char* id);
typedef const char* (*PluginGetOptionsFn)(std::int32_t handle, char* out);
typedef std::int32_t (*PluginSetOptionsFn)(std::int32_t handle, const char* modem, const char* comPort,
                                           const char* waveDir, const char* tempDir);
typedef char* (*PluginGetDllInfoFn)(char* out);

typedef void (*HostLogFn)(const char* text);
typedef int (*HostStoppingFn)(void);

}  // extern "C"
