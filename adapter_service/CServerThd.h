#pragma once
// The adapter service's server object: reads "Adapter.ini", loads the storage plug-in from
// "Plugins/" and binds its twelve exports, runs the TCP server of the line protocol and keeps
// every connection's storage handle.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "adapter_service/AdapterSettings.h"
#include "adapter_service/HandleMap.h"
#include "adapter_service/ListingGate.h"
#include "adapter_service/PluginEntries.h"
#include "adapter_service/PluginScan.h"
#include "adapter_service/TcpServer.h"
#include "platform/AdapterCommands.h"
#include "platform/SharedLibrary.h"

namespace vqz::adapter {

class PluginReportCollector;

class CServerThd : public ConnectionHandler {
public:
    // home holds "Adapter.ini", "Plugins/" and "Logs/". wakeMainThread is called from a
    // connection thread when a plug-in reload waits for RunPendingReload on the main thread.
    CServerThd(std::string home, std::function<void()> wakeMainThread);
    ~CServerThd() override;

    // Reads the settings, loads the plug-in and listens. Gives the reason (logged too) when the
    // service cannot serve: no storage plug-in can be loaded, or the port cannot be listened on.
    std::optional<std::string> StartServer(std::uint16_t port);
    void StopServer();
    // The port listened on (the one the system picked when StartServer was given 0); a reload
    // listens on it again.
    std::uint16_t Port() const { return port_; }
    // Carries out a reload that "SET_ADAPTER" asked for; called on the main thread. A switch
    // that fails once the listener closed brings the plug-in that served before back, and the
    // listener opens again in every case; gives the reason when it cannot.
    std::optional<std::string> RunPendingReload();

    void ServerConnect(Connection& connection);
    void ServerDisconnect(Connection& connection);
    // Serves one request line; false when the connection is to end.
    bool ServerExecute(Connection& connection, const std::string& line);
    // Logs "TCP_IP_Server: " and the text; never fails.
    static void ServerLog(const std::string& text);
    // Whether a stop or a plug-in change is ending the connections: plug-in calls that wait for
    // something another process holds give up then (see kHostStoppingSymbol).
    static bool EndingCalls();
    // Why the calls are being ended.
    enum class EndingReason { None, Stop, Reload };
    static EndingReason EndingCallsReason();

    // A request line and the row of its command in the protocol's table.
    struct RequestLine {
        const std::string& line;
        const AdapterCommand& command;
    };
    // A request whose fields are named by the command's field enumeration.
    template <class Field>
    struct Request;
    // What serving a request came to.
    struct Served {
        bool keep = true;     // the connection goes on
        bool failed = false;  // the reply was the command's failure, or none was sent
    };

private:
    // Marks the connections as being ended for the object's lifetime.
    class EndingCallsScope;

    void OnConnect(Connection& c) override { ServerConnect(c); }
    bool OnLine(Connection& c, const std::string& line) override { return ServerExecute(c, line); }
    void OnLineTooLong(Connection& c) override;
    void OnDisconnect(Connection& c) override { ServerDisconnect(c); }
    void OnRefused(const std::string& why) override { ServerLog(why); }

    std::string PluginFolder() const;
    // Nothing when the plug-in loaded and is bound, otherwise why not.
    std::optional<std::string> LoadPlugin(const std::string& fileName);
    void UnloadPlugin();
    // Why a switch to the plug-in of that display name cannot be made, found before anything
    // stops: the name cannot be stored in the settings, its file is no loadable plug-in, or the
    // plug-in there carries another name (no plug-in carries it).
    std::optional<std::string> SwitchRefusal(const std::string& displayName) const;
    std::optional<std::string> ReloadPlugin(const std::string& displayName);
    // Loads the plug-in of that display name and records the name; why not, with nothing loaded.
    std::optional<std::string> SwitchTo(const std::string& displayName);
    void StopListening();
    std::optional<std::string> Listen();
    void MakeServer();
    // Logs the plug-in's reasons for refusing a storage instance the first time they are given,
    // not again while every "CONNECT_DB" meets the same refusal.
    void NoteInitResult(plugin::PluginHandle handle, const PluginReportCollector& reports);

    bool Reply(Connection& connection, const std::string& text);
    Served Failure(Connection& connection, const RequestLine& request);
    // WORD|n|; a status of 0 reads as the failure reply.
    Served Status(Connection& connection, const RequestLine& request, long long status);
    // WORD|text|, or WORD| and values that already end in bars.
    Served Payload(Connection& connection, const RequestLine& request, const std::string& text, bool closingBar = true);
    void NoteEndedCall(const RequestLine& request);
    // Logs why a command failed and answers with the command's failure reply.
    Served Failed(Connection& connection, const RequestLine& request, const std::string& why);
    // The plug-in's text did not fit the command's buffer: logged so, and the failure reply.
    Served DoesNotFit(Connection& connection, const RequestLine& request, std::size_t bufferSize);
    static std::string DoesNotFitText(const RequestLine& request, std::size_t bufferSize);
    // An integer field that does not convert ends the connection without a reply; the log says
    // which command, field and peer.
    static Served NotAnInteger(Connection& connection, const RequestLine& request, int field);
    // A reply text made for a request, and whether it is the command's failure reply.
    struct ReplyText {
        std::string text;
        bool failed = false;
    };
    // The reply of a whole-journal listing, made in a listing's turn by list (given the
    // plug-in's output buffer); the failure reply when a stop or a reload closed the gate before
    // the turn came.
    ReplyText ListingReply(const RequestLine& request, const std::function<const char*(char*)>& list);
    Served CmdSrvConnect(Connection&, const Request<NoField>&);
    Served CmdSrvDisconnect(Connection&, const Request<NoField>&);
    Served CmdCheckSrv(Connection&, const Request<NoField>&);
    Served CmdConnectDb(Connection&, const Request<ConnectDbField>&);
    Served CmdInsSession(Connection&, const Request<InsSessionField>&);
    Served CmdInsEvent(Connection&, const Request<InsEventField>&);
    Served CmdGetSessInfo(Connection&, const Request<SessionField>&);
    Served CmdDeleteAllSession(Connection&, const Request<NoField>&);
    Served CmdDeleteSession(Connection&, const Request<SessionField>&);
    Served CmdGetAllSessions(Connection&, const Request<NoField>&);
    Served CmdGetQuerySessions(Connection&, const Request<QueryField>&);
    Served CmdGetOptions(Connection&, const Request<NoField>&);
    Served CmdSetOptions(Connection&, const Request<SetOptionsField>&);
    Served CmdDisconnectDb(Connection&, const Request<NoField>&);
    Served CmdGetDllInfo(Connection&, const Request<NoField>&);
    Served CmdGetBasePlugins(Connection&, const Request<NoField>&);
    Served CmdSetAdapter(Connection&, const Request<SetAdapterField>&);
    Served CmdGetAdapter(Connection&, const Request<NoField>&);

    const std::string home_;
    const std::function<void()> wakeMainThread_;
    SharedLibrary plugin_;
    PluginEntries entries_;
    HandleMap handles_;
    std::unique_ptr<TcpServer> server_;
    std::unique_ptr<AdapterSettings> settings_;
    std::uint16_t port_ = 0;
    // Read once at start and handed to "_Init".
    std::string dbHost_;
    int dbPort_ = 0;
    std::string pluginFile_;

    std::mutex reloadMutex_;
    std::optional<std::string> pendingReload_;

    ListingGate listings_;
    PluginScan pluginScan_;
    std::mutex initRefusalMutex_;
    std::string lastInitRefusal_;  // the refusal logged last; empty after an instance was opened
};

}  // namespace vqz::adapter
