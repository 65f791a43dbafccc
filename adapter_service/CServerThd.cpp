#include "adapter_service/CServerThd.h"

#include <atomic>
#include <exception>

#include "adapter_service/LineProtocol.h"
#include "adapter_service/OpenFileLimit.h"
#include "adapter_service/ServiceLog.h"
#include "platform/Paths.h"

namespace vqz::adapter {

CServerThd::CServerThd(std::string home, std::function<void()> wakeMainThread)
    : home_(std::move(home)), wakeMainThread_(std::move(wakeMainThread)) {}

CServerThd::~CServerThd() {
    if (server_) server_->Deactivate();
}

namespace {

std::atomic<int> endingCalls{0};

}  // namespace

class CServerThd::EndingCallsScope {
public:
    EndingCallsScope() { ++endingCalls; }
    ~EndingCallsScope() { --endingCalls; }
    EndingCallsScope(const EndingCallsScope&) = delete;
    EndingCallsScope& operator=(const EndingCallsScope&) = delete;
};

bool CServerThd::EndingCalls() {
    return endingCalls.load() != 0;
}

void CServerThd::ServerLog(const std::string& text) {
    try {
        WriteLog("TCP_IP_Server: " + text);
    } catch (...) {
    }
}

std::string CServerThd::PluginFolder() const { return JoinPath(home_, "Plugins"); }

bool CServerThd::LoadPlugin(const std::string& fileName) {
    const bool loaded = plugin_.Load(JoinPath(PluginFolder(), fileName));
    if (loaded) entries_ = PluginEntries::Bind(plugin_);
    return loaded;
}

void CServerThd::UnloadPlugin() {
    entries_ = PluginEntries{};
    plugin_.Unload();
}

// The listener serves as many clients at once as the open files allow, the limit raised first.
void CServerThd::MakeServer() {
    const OpenFileLimit files = RaiseOpenFileLimit();
    const std::size_t cap = ClientCap(files.files);
    ServerLog("Open files limit: " + files.note + "; at most " + std::to_string(cap) + " clients at once.");
    server_ = std::make_unique<TcpServer>(*this, cap);
}

std::optional<std::string> CServerThd::StartServer(std::uint16_t port) {
    ServerLog(" Initialization plug-in of database.");
    try {
        port_ = port;
        settings_ = std::make_unique<AdapterSettings>(JoinPath(home_, kSettingsFileName));
        dbHost_ = settings_->Host();
        dbPort_ = settings_->Port();
        pluginFile_ = settings_->PluginFile(settings_->PluginName());
        const bool loaded = LoadPlugin(pluginFile_);
        ServerLog("Try to load library: " + pluginFile_);
        if (!loaded) {
            ServerLog("Unable to load service DLL." + pluginFile_);
            return std::nullopt;
        }
        MakeServer();
        server_->Activate(port);
    } catch (const ListenError& e) {
        ServerLog(e.what());
        return e.what();
    } catch (const std::exception& e) {
        ServerLog(e.what());
    }
    return std::nullopt;
}

void CServerThd::StopServer() {
    // Every connection thread is joined (its handle released through the plug-in) before the
    // plug-in is unloaded, so no thread runs code of an unloaded library.
    {
        const EndingCallsScope ending;
        if (server_) server_->Deactivate();
        UnloadPlugin();
    }
    server_.reset();
    settings_.reset();
    {
        std::lock_guard lock(reloadMutex_);
        pendingReload_.reset();
    }
    ServerLog("Service stopped.");
}

void CServerThd::ServerConnect(Connection& connection) {
    ServerLog("Client connected.");
    connection.WriteLine(kGreetingLine);
}

void CServerThd::ServerDisconnect(Connection& connection) {
    const plugin::PluginHandle handle = handles_.Take(connection.Id());
    if (entries_.Disconnect) {
        try {
            entries_.Disconnect(handle);
        } catch (...) {
        }
    }
    ServerLog("Client disconnected.");
}

void CServerThd::OnLineTooLong(Connection&) {
    ServerLog("Request line longer than " + std::to_string(kMaxLineLength) + " bytes; connection closed.");
}

void CServerThd::RunPendingReload() {
    std::optional<std::string> name;
    {
        std::lock_guard lock(reloadMutex_);
        name.swap(pendingReload_);
    }
    if (name) ReloadPlugin(*name);
}

void CServerThd::ReloadPlugin(const std::string& displayName) {
    if (!settings_) return;
    // Stop listening, close every connection between requests and join its thread: the
    // connections release their handles through the old plug-in before it goes.
    {
        const EndingCallsScope ending;
        if (server_) server_->Deactivate();
        UnloadPlugin();
    }
    try {
        pluginFile_ = settings_->PluginFile(displayName);
        ServerLog("Changing Adapter Database. New Applying : " + pluginFile_);
        if (!LoadPlugin(pluginFile_)) {
            ServerLog("Failed to load library for " + pluginFile_ + "Server client shutting down.");
            return;
        }
        settings_->SetPluginName(displayName);
        if (!server_) MakeServer();
        server_->Activate(port_);
        ServerLog("Server trying coming up.");
    } catch (const std::exception& e) {
        ServerLog(std::string("Server failed coming up with exception: ") + e.what());
    }
}

}  // namespace vqz::adapter
