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
#include "adapter_service/PluginEntries.h"
#include "adapter_service/TcpServer.h"
#include "platform/SharedLibrary.h"

namespace vqz::adapter {

class CServerThd : public ConnectionHandler {
public:
    // home holds "Adapter.ini", "Plugins/" and "Logs/". wakeMainThread is called from a
    // connection thread when a plug-in reload waits for RunPendingReload on the main thread.
    CServerThd(std::string home, std::function<void()> wakeMainThread);
    ~CServerThd() override;

    // Reads the settings, loads the plug-in and listens. Gives the reason when the port cannot
    // be listened on; a plug-in that does not load is logged and leaves the service running
    // without a listener, so that a reload can still bring one.
    std::optional<std::string> StartServer(std::uint16_t port);
    void StopServer();
    // Carries out a reload that "SET_ADAPTER" asked for; called on the main thread.
    void RunPendingReload();

    void ServerConnect(Connection& connection);
    void ServerDisconnect(Connection& connection);
    // Serves one request line; false when the connection is to end.
    bool ServerExecute(Connection& connection, const std::string& line);
    // Logs "TCP_IP_Server: " and the text; never fails.
    static void ServerLog(const std::string& text);
    // Whether a stop or a plug-in change is ending the connections: plug-in calls that wait for
    // something another process holds give up then (see kHostStoppingSymbol).
    static bool EndingCalls();

    struct Request;

private:
    // Marks the connections as being ended for the object's lifetime.
    class EndingCallsScope;

    void OnConnect(Connection& c) override { ServerConnect(c); }
    bool OnLine(Connection& c, const std::string& line) override { return ServerExecute(c, line); }
    void OnLineTooLong(Connection& c) override;
    void OnDisconnect(Connection& c) override { ServerDisconnect(c); }
    void OnRefused(const std::string& why) override { ServerLog(why); }

    std::string PluginFolder() const;
    bool LoadPlugin(const std::string& fileName);
    void UnloadPlugin();
    void ReloadPlugin(const std::string& displayName);
    void MakeServer();

    bool Reply(Connection& connection, const std::string& text);
    bool Failure(Connection& connection, const Request& request);
    // Logs why a command failed and answers with the command's failure reply.
    bool Failed(Connection& connection, const Request& request, const std::string& why);
    // The plug-in's text did not fit the command's buffer: logged so, and the failure reply.
    bool DoesNotFit(Connection& connection, const Request& request, std::size_t bufferSize);
    bool CmdSrvConnect(Connection&, const Request&);
    bool CmdSrvDisconnect(Connection&, const Request&);
    bool CmdCheckSrv(Connection&, const Request&);
    bool CmdConnectDb(Connection&, const Request&);
    bool CmdInsSession(Connection&, const Request&);
    bool CmdInsEvent(Connection&, const Request&);
    bool CmdGetSessInfo(Connection&, const Request&);
    bool CmdDeleteAllSession(Connection&, const Request&);
    bool CmdDeleteSession(Connection&, const Request&);
    bool CmdGetAllSessions(Connection&, const Request&);
    bool CmdGetQuerySessions(Connection&, const Request&);
    bool CmdGetOptions(Connection&, const Request&);
    bool CmdSetOptions(Connection&, const Request&);
    bool CmdDisconnectDb(Connection&, const Request&);
    bool CmdGetDllInfo(Connection&, const Request&);
    bool CmdGetBasePlugins(Connection&, const Request&);
    bool CmdSetAdapter(Connection&, const Request&);
    bool CmdGetAdapter(Connection&, const Request&);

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
};

}  // namespace vqz::adapter
