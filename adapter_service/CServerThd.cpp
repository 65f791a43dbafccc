#include "adapter_service/CServerThd.h"

#include <atomic>
#include <exception>

#include "adapter_service/LineProtocol.h"
#include "adapter_service/OpenFileLimit.h"
#include "adapter_service/PluginReports.h"
#include "adapter_service/ServiceLog.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace vqz::adapter {

CServerThd::CServerThd(std::string home, std::function<void()> wakeMainThread)
    : home_(std::move(home)), wakeMainThread_(std::move(wakeMainThread)) {}

namespace {

std::atomic<int> endingCalls{0};
std::atomic<int> endingReloads{0};  // of endingCalls, those of a plug-in change

}  // namespace

class CServerThd::EndingCallsScope {
public:
    explicit EndingCallsScope(EndingReason reason) : reload_(reason == EndingReason::Reload) {
        if (reload_) ++endingReloads;
        ++endingCalls;
    }
    ~EndingCallsScope() {
        --endingCalls;
        if (reload_) --endingReloads;
    }
    EndingCallsScope(const EndingCallsScope&) = delete;
    EndingCallsScope& operator=(const EndingCallsScope&) = delete;

private:
    const bool reload_;
};

// A server destroyed while it serves stops as StopServer does.
CServerThd::~CServerThd() {
    const EndingCallsScope ending(EndingReason::Stop);
    StopListening();
}

bool CServerThd::EndingCalls() {
    return endingCalls.load() != 0;
}

CServerThd::EndingReason CServerThd::EndingCallsReason() {
    if (endingCalls.load() == 0) return EndingReason::None;
    return endingReloads.load() != 0 ? EndingReason::Reload : EndingReason::Stop;
}

void CServerThd::ServerLog(const std::string& text) {
    try {
        WriteLog("TCP_IP_Server: " + text);
    } catch (...) {
    }
}

std::string CServerThd::PluginFolder() const { return JoinPath(home_, "Plugins"); }

std::optional<std::string> CServerThd::LoadPlugin(const std::string& fileName) {
    auto why = LoadStoragePlugin(plugin_, JoinPath(PluginFolder(), fileName));
    if (!why) entries_ = PluginEntries::Bind(plugin_);
    return why;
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

// A service that cannot serve says why and does not start: without a storage plug-in every
// command would fail, and without its port nobody could reach it.
std::optional<std::string> CServerThd::StartServer(std::uint16_t port) {
    ServerLog(" Initialization plug-in of database.");
    try {
        port_ = port;
        // What a service killed while it wrote its settings left behind goes now.
        RemoveStaleSaveTemporaries(JoinPath(home_, kSettingsFileName));
        settings_ = std::make_unique<AdapterSettings>(JoinPath(home_, kSettingsFileName));
        dbHost_ = settings_->Host();
        dbPort_ = settings_->Port();
        pluginFile_ = settings_->PluginFile(settings_->PluginName());
        const auto notLoaded = LoadPlugin(pluginFile_);
        ServerLog("Try to load library: " + pluginFile_);
        if (notLoaded) {
            ServerLog("Unable to load service DLL." + pluginFile_);
            const std::string why = "Cannot load the storage plug-in: " + *notLoaded;
            ServerLog(why);
            return why;
        }
        MakeServer();
        server_->Activate(port);
        port_ = server_->Port();
    } catch (const std::exception& e) {
        ServerLog(e.what());
        return e.what();
    }
    return std::nullopt;
}

// Stops listening and closes every connection; a listing still waiting for its turn is not
// begun.
void CServerThd::StopListening() {
    listings_.Close();
    if (server_) server_->Deactivate();
    listings_.Open();
}

void CServerThd::StopServer() {
    // Every connection thread is joined (its handle released through the plug-in) before the
    // plug-in is unloaded, so no thread runs code of an unloaded library.
    {
        const EndingCallsScope ending(EndingReason::Stop);
        StopListening();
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

void CServerThd::NoteInitResult(plugin::PluginHandle handle, const PluginReportCollector& reports) {
    std::lock_guard lock(initRefusalMutex_);
    if (handle != plugin::kNoHandle) {
        lastInitRefusal_.clear();
        reports.Log();
        return;
    }
    std::string refusal;
    for (const std::string& report : reports.Reports()) refusal += report + "\n";
    if (refusal.empty()) refusal = "\n";
    if (refusal == lastInitRefusal_) return;
    lastInitRefusal_ = refusal;
    if (reports.Reports().empty()) ServerLog("CONNECT_DB refused: the storage plug-in opened no storage instance and gave no reason.");
    reports.Log();
    ServerLog("CONNECT_DB refused; the same refusal is not logged again until a storage instance is opened.");
}

std::optional<std::string> CServerThd::RunPendingReload() {
    std::optional<std::string> name;
    {
        std::lock_guard lock(reloadMutex_);
        name.swap(pendingReload_);
    }
    if (!name) return std::nullopt;
    return ReloadPlugin(*name);
}

std::optional<std::string> CServerThd::SwitchRefusal(const std::string& displayName) const {
    if (const char* why = IniFile::ValueRefusal(displayName))
        return std::string("the name cannot be stored in ") + kSettingsFileName + ": " + why;
    // Section "DB" names the file of each display name the scan found; a name it does not hold
    // leads to the default file, so the file's plug-in must carry the name asked for. Names are
    // that section's keys, so they match as keys do: without regard to ASCII case.
    const std::string file = settings_->PluginFile(displayName);
    SharedLibrary probe;
    if (auto why = LoadStoragePlugin(probe, JoinPath(PluginFolder(), file))) return why;
    const auto carried = PluginDisplayName(probe);
    if (carried && EqualsNoCase(*carried, displayName)) return std::nullopt;
    return "the plug-in of the name \"" + displayName + "\" would be " + file +
           (settings_->RecordsPluginFile(displayName) ? " (section DB of " : " (section DB names no file for it in ") +
           kSettingsFileName + "), which carries " + (carried ? "\"" + *carried + "\"" : "no display name") +
           "; GET_BASE_PLUGINS records the file of each name a plug-in in Plugins carries";
}

std::optional<std::string> CServerThd::SwitchTo(const std::string& displayName) {
    try {
        pluginFile_ = settings_->PluginFile(displayName);
        ServerLog("Changing Adapter Database. New Applying : " + pluginFile_);
        if (auto why = LoadPlugin(pluginFile_)) return "Failed to load library for " + pluginFile_ + ": " + *why;
        settings_->SetPluginName(displayName);
        return std::nullopt;
    } catch (const std::exception& e) {
        UnloadPlugin();
        return std::string("Server failed coming up with exception: ") + e.what();
    }
}

std::optional<std::string> CServerThd::ReloadPlugin(const std::string& displayName) {
    if (!settings_) return std::nullopt;
    // Stop listening, close every connection between requests and join its thread: the
    // connections release their handles through the old plug-in before it goes.
    const std::string previous = pluginFile_;
    {
        const EndingCallsScope ending(EndingReason::Reload);
        StopListening();
        UnloadPlugin();
    }
    if (const auto failed = SwitchTo(displayName)) {
        // The switch could not be made after all: the plug-in that served goes on serving.
        ServerLog(*failed);
        pluginFile_ = previous;
        if (const auto why = LoadPlugin(previous))
            ServerLog("Failed to load library for " + previous + ": " + *why + "; commands of the storage fail.");
        else
            ServerLog("Changing Adapter Database undone: " + previous + " serves again.");
    }
    return Listen();
}

// The listener is opened again whatever the switch came to; a port that cannot be had ends
// the service, so that whoever runs it learns of it.
std::optional<std::string> CServerThd::Listen() {
    try {
        if (!server_) MakeServer();
        server_->Activate(port_);
        ServerLog("Server trying coming up.");
        return std::nullopt;
    } catch (const std::exception& e) {
        ServerLog(std::string("Server failed coming up with exception: ") + e.what());
        return e.what();
    }
}

}  // namespace vqz::adapter
