#pragma once
// Loads the built plug-in the way the service does (dlopen by absolute path, the twelve
// functions bound by name) and gives each test a data folder of its own.
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SharedLibrary.h"
#include "storage_xml/PluginApi.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vqz::storage::test {

inline const std::string kPluginPath = std::string(VQZ_BIN_DIR) + "/Plugins/Ombrith.so";

struct PluginApi {
    PluginInitFn init;
    PluginDisconnectFn disconnect;
    PluginInsertSessionFn insertSession;
    PluginInsertEventFn insertEvent;
    PluginGetSessionsInfoFn getSessionsInfo;
    PluginDeleteAllSessionsFn deleteAllSessions;
    PluginDeleteSessionFn deleteSession;
    PluginGetAllSessionsFn getAllSessions;
    PluginGetQuerySessionsFn getQuerySessions;
    PluginGetOptionsFn getOptions;
    PluginSetOptionsFn setOptions;
    PluginGetDllInfoFn getDllInfo;
};

// The plug-in stays loaded for the whole test program, as in the service.
inline const PluginApi& Plugin() {
    static SharedLibrary library;
    static PluginApi api = [] {
        std::string error;
        if (!library.Load(kPluginPath, &error)) throw std::runtime_error(error);
        auto bind = [](auto& fn, const char* name) {
            fn = library.Function<std::remove_reference_t<decltype(fn)>>(name);
            if (!fn) throw std::runtime_error(std::string("missing export ") + name);
        };
        PluginApi a{};
        bind(a.init, "_Init");
        bind(a.disconnect, "_Disconnect");
        bind(a.insertSession, "_Insert_Session");
        bind(a.insertEvent, "_Insert_Event");
        bind(a.getSessionsInfo, "_Get_SessionsInfo");
        bind(a.deleteAllSessions, "_Delete_All_Sessions");
        bind(a.deleteSession, "_Delete_Session");
        bind(a.getAllSessions, "_Get_All_Sessions");
        bind(a.getQuerySessions, "_Get_Query_Sessions");
        bind(a.getOptions, "_GetOptions");
        bind(a.setOptions, "_SetOptions");
        bind(a.getDllInfo, "_GetDllInfo");
        return a;
    }();
    return api;
}

// An output buffer as the service allocates it, filled with a mark so that a test can tell
// what the plug-in wrote.
class OutBuffer {
public:
    explicit OutBuffer(std::size_t size) : bytes_(size, kMark) {}
    char* data() { return bytes_.data(); }
    // The NUL-terminated text the plug-in wrote.
    std::string Text() const { return std::string(bytes_.data()); }
    bool Untouched() const {
        return std::all_of(bytes_.begin(), bytes_.end(), [](char c) { return c == kMark; });
    }

private:
    static constexpr char kMark = 'Z';
    std::vector<char> bytes_;
};

class PluginTest : public ::testing::Test {
protected:
    PluginTest() {
        MakeDirectories(appPath);
        Registry(Hive::CurrentUser).WriteString("Software\\VQZ Calvarel", "AppPath", appPath);
    }
    ~PluginTest() override {
        for (int h : opened_) api.disconnect(h);
    }

    // A new storage handle, released after the test.
    int Open() {
        const int h = api.init("127.0.0.1", "user", "secret", "MyBase", 3306);
        if (h != 0) opened_.push_back(h);
        return h;
    }

    int InsertSession(int h, int type, const std::string& p2 = "", const std::string& dt = "") {
        return api.insertSession(h, type, "", p2.c_str(), "", "", "", dt.c_str());
    }

    std::string File(const std::string& name) const { return folder + "/" + name; }

    const PluginApi& api = Plugin();
    vqz::test::TempDir tmp;
    vqz::test::ScopedEnv registryDir{"VQZ_REGISTRY_DIR", tmp.file("registry")};
    vqz::test::ScopedEnv dataHome{"XDG_DATA_HOME", tmp.file("appdata")};
    std::string appPath = tmp.file("ivr");
    std::string folder = tmp.file("ivr") + "/XMLBase";

private:
    std::vector<int> opened_;
};

}  // namespace vqz::storage::test
