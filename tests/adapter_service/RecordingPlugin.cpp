// A storage plug-in for the service's tests. It keeps sessions in memory and appends one line
// per call of _Init and _Disconnect to the file that $VQZ_TEST_PLUGIN_LOG names, so a test can
// check which handles the service took and released. $VQZ_TEST_PLUGIN_DELAY_MS makes
// _Get_All_Sessions and _Get_Query_Sessions take that long, and records for each how many of
// them were under way at once; $VQZ_TEST_PLUGIN_HOLD_LISTINGS makes them wait, once recorded so,
// until the host ends the calls under way (it stops, or reloads its plug-in) and then give up,
// as the XML storage gives up a wait for a lock; $VQZ_TEST_PLUGIN_LISTING_BYTES pads the whole
// listing with that many bytes; $VQZ_TEST_PLUGIN_NAME replaces its display name;
// _Delete_All_Sessions always throws, to show how the service answers a failure that escapes a
// plug-in function.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#include "storage_xml/PluginApi.h"

namespace {

std::mutex g_mutex;
std::set<std::int32_t> g_handles;
std::map<std::int32_t, int> g_sessions;  // number -> events
std::int32_t g_lastSession = 0;

void Record(const std::string& text) {
    const char* path = std::getenv("VQZ_TEST_PLUGIN_LOG");
    if (!path) return;
    const std::string line = text + "\n";
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
}

std::atomic<int> g_listings{0};

// Whether the host that loaded the plug-in is ending the calls under way.
bool HostEnding() {
    const auto ending = reinterpret_cast<HostStoppingFn>(::dlsym(RTLD_DEFAULT, vqz::plugin::kHostStoppingSymbol));
    return ending && ending() != 0;
}

// The delay a listing takes, if one is asked for, with the count of listings under way noted;
// false when it was held until the host ended it.
bool SlowListing() {
    const char* delay = std::getenv("VQZ_TEST_PLUGIN_DELAY_MS");
    const bool hold = std::getenv("VQZ_TEST_PLUGIN_HOLD_LISTINGS") != nullptr;
    if (!delay && !hold) return true;
    const int atOnce = ++g_listings;
    Record("listings at once " + std::to_string(atOnce));
    if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    while (hold && !HostEnding()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --g_listings;
    return !hold;
}

bool Live(std::int32_t h) { return g_handles.count(h) != 0; }

const char* Write(char* out, const std::string& text) {
    std::memcpy(out, text.c_str(), text.size() + 1);
    return "";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t _Init(const char* host, const char* user, const char* password,
                                                          const char* database, std::int32_t port) {
    std::lock_guard lock(g_mutex);
    std::int32_t h = 1;
    while (Live(h)) ++h;
    g_handles.insert(h);
    Record("_Init " + std::string(host) + "|" + user + "|" + password + "|" + database + "|" +
           std::to_string(port) + " -> " + std::to_string(h));
    return h;
}

__attribute__((visibility("default"))) std::int32_t _Disconnect(std::int32_t h) {
    std::lock_guard lock(g_mutex);
    g_handles.erase(h);
    Record("_Disconnect " + std::to_string(h));
    return 1;
}

__attribute__((visibility("default"))) std::int32_t _Insert_Session(std::int32_t h, std::int32_t, const char*,
                                                                    const char*, const char*, const char*,
                                                                    const char*, const char*) {
    std::lock_guard lock(g_mutex);
    if (!Live(h)) return 0;
    g_sessions[++g_lastSession] = 0;
    return g_lastSession;
}

__attribute__((visibility("default"))) std::int32_t _Insert_Event(std::int32_t h, std::int32_t session, std::int32_t,
                                                                  std::int32_t, const char*, const char*) {
    std::lock_guard lock(g_mutex);
    if (!Live(h) || !g_sessions.count(session)) return 0;
    ++g_sessions[session];
    return 1;
}

__attribute__((visibility("default"))) const char* _Get_SessionsInfo(std::int32_t h, char* out, std::int32_t session) {
    std::lock_guard lock(g_mutex);
    if (!Live(h)) return "";
    if (!g_sessions.count(session)) return nullptr;
    // A line break that the service must keep off the wire.
    return Write(out, "<Session_" + std::to_string(session) + ">\r\n<ID>" + std::to_string(session) +
                          "</ID></Session_" + std::to_string(session) + ">");
}

__attribute__((visibility("default"))) std::int32_t _Delete_All_Sessions(std::int32_t) {
    throw std::runtime_error("test plug-in failure");
}

__attribute__((visibility("default"))) std::int32_t _Delete_Session(std::int32_t h, std::int32_t session) {
    std::lock_guard lock(g_mutex);
    return Live(h) && g_sessions.erase(session) ? 1 : 0;
}

__attribute__((visibility("default"))) const char* _Get_All_Sessions(std::int32_t h, char* out) {
    if (!SlowListing()) return vqz::plugin::kStatusGivenUp;
    std::lock_guard lock(g_mutex);
    if (!Live(h)) return "";
    std::string text = "<LogFile>";
    for (const auto& [number, events] : g_sessions) text += "<Session_" + std::to_string(number) + "/>";
    if (const char* bytes = std::getenv("VQZ_TEST_PLUGIN_LISTING_BYTES"))
        text += "<Pad>" + std::string(std::strtoul(bytes, nullptr, 10), 'x') + "</Pad>";
    return Write(out, text + "</LogFile>");
}

__attribute__((visibility("default"))) const char* _Get_Query_Sessions(std::int32_t h, char* out, const char*,
                                                                      const char*, const char*, const char*,
                                                                      const char*, const char*, const char*,
                                                                      const char* id) {
    if (!SlowListing()) return vqz::plugin::kStatusGivenUp;
    std::lock_guard lock(g_mutex);
    if (!Live(h)) return "";
    return Write(out, std::string("<LogFile id=\"") + id + "\"/>");
}

__attribute__((visibility("default"))) const char* _GetOptions(std::int32_t h, char* out) {
    std::lock_guard lock(g_mutex);
    if (!Live(h)) return "";
    return Write(out, "NoModem|COM1|C:\\|C:\\|");
}

__attribute__((visibility("default"))) std::int32_t _SetOptions(std::int32_t h, const char*, const char*, const char*,
                                                                const char*) {
    std::lock_guard lock(g_mutex);
    return Live(h) ? 1 : 0;
}

__attribute__((visibility("default"))) char* _GetDllInfo(char* out) {
    const char* name = std::getenv("VQZ_TEST_PLUGIN_NAME");
    Write(out, name ? name : "Recorder 1.0");
    return out;
}

}  // extern "C"
