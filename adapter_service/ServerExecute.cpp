// The command dispatcher: one request line in, at most one reply line out.
#include <cstring>
#include <exception>
#include <string_view>

#include "adapter_service/CServerThd.h"
#include "adapter_service/LineProtocol.h"
#include "adapter_service/OutputBuffer.h"
#include "adapter_service/PluginReports.h"
#include "adapter_service/PluginScan.h"
#include "adapter_service/ServiceLog.h"
#include "platform/AdapterCommands.h"
#include "platform/Paths.h"

namespace vqz::adapter {

struct CServerThd::Request {
    const std::string& line;
    std::string name;
    std::string F(int n) const { return GetField(line, n); }
};

namespace {

using plugin::PluginHandle;

constexpr const char* kDatabaseName = "MyBase";

// A status text that tells the call failed, for the functions whose failures the plug-in does
// not catch itself (a session file or a listing it could not read): any non-empty text.
bool StatusFailed(const char* status) { return status && *status; }

// A text that did not fit its buffer: nothing was written, which must not pass for an empty
// result.
bool StatusTooLong(const char* status) {
    return status && std::strcmp(status, plugin::kStatusTooLong) == 0;
}

// Whether the plug-in exports the function a command calls.
using BoundTest = bool (*)(const PluginEntries&);

template <auto Entry>
bool Exports(const PluginEntries& entries) {
    return entries.*Entry != nullptr;
}

struct Command {
    std::string_view name;
    bool (CServerThd::*serve)(Connection&, const CServerThd::Request&);
    BoundTest bound = nullptr;  // null for the commands that call no plug-in function
};

// The dispatch table names the protocol's commands, in the protocol's order.
template <std::size_t N>
constexpr bool NamesTheProtocolsCommands(const Command (&commands)[N]) {
    if (N != kAdapterCommands.size()) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (commands[i].name != kAdapterCommands[i].word) return false;
    return true;
}

}  // namespace

// A reply the peer does not take is given up; the log names the peer, the command and what
// was left unsent.
bool CServerThd::Reply(Connection& connection, const std::string& text) {
    std::size_t unsent = 0;
    std::string why;
    if (connection.WriteLine(text, &unsent, &why)) return true;
    ServerLog("Reply given up: peer " + connection.Peer() + ", command " + LogSafeText(LineWord(text), kRequestLogLimit) +
              ", " + std::to_string(unsent) + " of " + std::to_string(text.size() + 2) + " bytes not sent: " + why + ".");
    return false;
}

std::string CServerThd::FailureText(const Request& request) { return request.name + "|0|"; }

bool CServerThd::Failure(Connection& connection, const Request& request) {
    return Reply(connection, FailureText(request));
}

bool CServerThd::ServerExecute(Connection& connection, const std::string& line) {
    if (line.empty()) return true;
    ServerLog("Server received command: " + LogSafeText(LoggableRequest(line), kRequestLogLimit));
    // The names in the order they are compared; the first equal one is served.
    static constexpr Command kCommands[] = {
        {"SRV_CONNECT", &CServerThd::CmdSrvConnect},
        {"SRV_DISCONNECT", &CServerThd::CmdSrvDisconnect},
        {"CHECK_SRV", &CServerThd::CmdCheckSrv},
        {"CONNECT_DB", &CServerThd::CmdConnectDb, Exports<&PluginEntries::Init>},
        {"INS_SESSION", &CServerThd::CmdInsSession, Exports<&PluginEntries::InsertSession>},
        {"INS_EVENT", &CServerThd::CmdInsEvent, Exports<&PluginEntries::InsertEvent>},
        {"GET_SESS_INFO", &CServerThd::CmdGetSessInfo, Exports<&PluginEntries::GetSessionsInfo>},
        {"DELETE_ALL_SESSION", &CServerThd::CmdDeleteAllSession, Exports<&PluginEntries::DeleteAllSessions>},
        {"DELETE_SESSION", &CServerThd::CmdDeleteSession, Exports<&PluginEntries::DeleteSession>},
        {"GET_ALL_SESSIONS", &CServerThd::CmdGetAllSessions, Exports<&PluginEntries::GetAllSessions>},
        {"GET_QUERY_SESSIONS", &CServerThd::CmdGetQuerySessions, Exports<&PluginEntries::GetQuerySessions>},
        {"GET_OPTIONS", &CServerThd::CmdGetOptions, Exports<&PluginEntries::GetOptions>},
        {"SET_OPTIONS", &CServerThd::CmdSetOptions, Exports<&PluginEntries::SetOptions>},
        {"DISCONNECT_DB", &CServerThd::CmdDisconnectDb, Exports<&PluginEntries::Disconnect>},
        {"GET_DLL_INFO", &CServerThd::CmdGetDllInfo, Exports<&PluginEntries::GetDllInfo>},
        {"GET_BASE_PLUGINS", &CServerThd::CmdGetBasePlugins},
        {"SET_ADAPTER", &CServerThd::CmdSetAdapter},
        {"GET_ADAPTER", &CServerThd::CmdGetAdapter},
    };
    static_assert(NamesTheProtocolsCommands(kCommands), "the commands differ from the protocol's table");
    const Request request{line, GetField(line, 1)};
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& command = kCommands[i];
        if (command.name != request.name) continue;
        // A field the storage or the settings would not take as sent is refused whole: nothing
        // is passed on, so nothing is answered as stored that was not.
        if (const int field = RefusedRequestField(line, kAdapterCommands[i])) {
            ServerLog(request.name + " refused: field " + std::to_string(field) + " (" +
                      std::string(kAdapterCommands[i].request[static_cast<std::size_t>(field - 2)].name) +
                      ") holds a NUL byte; nothing was passed on.");
            return Failure(connection, request);
        }
        // A command whose function the plug-in lacks calls nothing; one that fails is logged
        // and answered with its failure reply, and the connection goes on.
        if (command.bound && !command.bound(entries_)) return Failure(connection, request);
        try {
            return (this->*command.serve)(connection, request);
        } catch (const std::exception& e) {
            return Failed(connection, request, e.what());
        } catch (...) {
            return Failed(connection, request, "unknown failure");
        }
    }
    return true;
}

// GET_OPTIONS answers with the failure's message; every other command with its failure reply.
bool CServerThd::Failed(Connection& connection, const Request& request, const std::string& why) {
    ServerLog("Command proceeded with error: " + why);
    if (request.name == "GET_OPTIONS") return Reply(connection, "GET_OPTIONS|" + WithoutLineBreaks(why));
    return Failure(connection, request);
}

std::string CServerThd::DoesNotFitText(const Request& request, std::size_t bufferSize) {
    ServerLog("Command proceeded with error: the result does not fit its buffer of " + std::to_string(bufferSize) +
              " bytes");
    return FailureText(request);
}

bool CServerThd::DoesNotFit(Connection& connection, const Request& request, std::size_t bufferSize) {
    return Reply(connection, DoesNotFitText(request, bufferSize));
}

bool CServerThd::CmdSrvConnect(Connection& c, const Request&) { return Reply(c, "SRV_CONNECT|1|"); }

bool CServerThd::CmdSrvDisconnect(Connection& c, const Request&) {
    Reply(c, "SRV_DISCONNECT|1|");
    return false;
}

bool CServerThd::CmdCheckSrv(Connection& c, const Request&) { return Reply(c, "CHECK_SRV|1|"); }

bool CServerThd::CmdConnectDb(Connection& c, const Request& q) {
    // A handle held before is released first, so reconnecting never leaks an instance.
    const PluginHandle old = handles_.Exchange(c.Id(), plugin::kNoHandle);
    if (old != plugin::kNoHandle && entries_.Disconnect) entries_.Disconnect(old);
    PluginHandle r = plugin::kNoHandle;
    {
        PluginReportCollector reports;
        r = entries_.Init(dbHost_.c_str(), q.F(3).c_str(), q.F(4).c_str(), kDatabaseName, dbPort_);
        NoteInitResult(r, reports);
    }
    handles_.Exchange(c.Id(), r);
    return Reply(c, "CONNECT_DB|" + std::to_string(r) + "|");
}

bool CServerThd::CmdInsSession(Connection& c, const Request& q) {
    const auto type = ToInt32(q.F(2));
    if (!type) return false;  // ends the connection without a reply
    const auto r = entries_.InsertSession(handles_.Get(c.Id()), *type, q.F(3).c_str(), q.F(4).c_str(),
                                          q.F(5).c_str(), q.F(6).c_str(), q.F(7).c_str(), q.F(8).c_str());
    return Reply(c, "INS_SESSION|" + std::to_string(r) + "|");
}

bool CServerThd::CmdInsEvent(Connection& c, const Request& q) {
    const auto session = ToInt32(q.F(2));
    const auto eventType = ToInt32(q.F(3));
    const auto code = ToInt32(q.F(4));
    if (!session || !eventType || !code) return false;  // ends the connection without a reply
    const auto r = entries_.InsertEvent(handles_.Get(c.Id()), *session, *eventType, *code, q.F(5).c_str(),
                                        q.F(6).c_str());
    return Reply(c, "INS_EVENT|" + std::to_string(r) + "|");
}

bool CServerThd::CmdGetSessInfo(Connection& c, const Request& q) {
    const auto session = ToInt32(q.F(2));
    if (!session) return Failure(c, q);
    OutputBuffer buf(plugin::kSessionBufferSize);
    const char* status = entries_.GetSessionsInfo(handles_.Get(c.Id()), buf.Data(), *session);
    if (StatusTooLong(status)) return DoesNotFit(c, q, plugin::kSessionBufferSize);
    if (StatusFailed(status)) return Failure(c, q);
    return Reply(c, "GET_SESS_INFO|" + buf.Text() + "|");
}

bool CServerThd::CmdDeleteAllSession(Connection& c, const Request&) {
    const auto r = entries_.DeleteAllSessions(handles_.Get(c.Id()));
    return Reply(c, "DELETE_ALL_SESSION|" + std::to_string(r) + "|");
}

bool CServerThd::CmdDeleteSession(Connection& c, const Request& q) {
    const auto session = ToInt32(q.F(2));
    if (!session) return Failure(c, q);
    const auto r = entries_.DeleteSession(handles_.Get(c.Id()), *session);
    return Reply(c, "DELETE_SESSION|" + std::to_string(r) + "|");
}

// A listing's turn is held while its text is made, not while the reply goes out: a peer that
// reads slowly or not at all keeps its own reply waiting, never another client's listing.
std::string CServerThd::ListingReply(const Request& q, const std::function<const char*(char*)>& list) {
    const ListingGate::Turn turn(listings_);
    if (!turn) return {};  // the server is closing this connection
    OutputBuffer buf(plugin::kListingBufferSize);
    const char* status = list(buf.Data());
    if (StatusTooLong(status)) return DoesNotFitText(q, plugin::kListingBufferSize);
    if (StatusFailed(status)) return FailureText(q);
    return q.name + "|" + buf.Text() + "|";
}

bool CServerThd::CmdGetAllSessions(Connection& c, const Request& q) {
    const PluginHandle h = handles_.Get(c.Id());
    const std::string reply = ListingReply(q, [&](char* out) { return entries_.GetAllSessions(h, out); });
    return !reply.empty() && Reply(c, reply);
}

// Any filter may match every session, so every query waits for a turn, as whole listings do.
bool CServerThd::CmdGetQuerySessions(Connection& c, const Request& q) {
    const PluginHandle h = handles_.Get(c.Id());
    ServerLog("Command proceeded with : ObjectID = " + std::to_string(h) + " DLLentry: " + BoolToText(true));
    std::string id = q.F(9);
    if (id.empty()) id = "-1";
    const std::string reply = ListingReply(q, [&](char* out) {
        return entries_.GetQuerySessions(h, out, q.F(2).c_str(), q.F(3).c_str(), q.F(4).c_str(), q.F(5).c_str(),
                                         q.F(6).c_str(), q.F(7).c_str(), q.F(8).c_str(), id.c_str());
    });
    if (reply.empty()) return false;
    if (reply != FailureText(q))
        ServerLog("Command proceeded with result: " + reply.substr(q.name.size() + 1, reply.size() - q.name.size() - 2));
    return Reply(c, reply);
}

bool CServerThd::CmdGetOptions(Connection& c, const Request& q) {
    const PluginHandle h = handles_.Get(c.Id());
    ServerLog("Command proceeded with : ObjectID = " + std::to_string(h) + BoolToText(true));
    OutputBuffer buf(plugin::kOptionsBufferSize);
    if (StatusTooLong(entries_.GetOptions(h, buf.Data()))) return DoesNotFit(c, q, plugin::kOptionsBufferSize);
    const std::string text = buf.Text();
    ServerLog("Command proceeded with DLL result = " + text);
    return Reply(c, "GET_OPTIONS|" + text);
}

bool CServerThd::CmdSetOptions(Connection& c, const Request& q) {
    const auto r = entries_.SetOptions(handles_.Get(c.Id()), q.F(2).c_str(), q.F(3).c_str(), q.F(4).c_str(),
                                       q.F(5).c_str());
    return Reply(c, "SET_OPTIONS|" + BoolToText(r != 0) + "|");
}

bool CServerThd::CmdDisconnectDb(Connection& c, const Request&) {
    // The entry is 0 from here on, so neither a later command nor the close reuses it.
    const auto r = entries_.Disconnect(handles_.Exchange(c.Id(), plugin::kNoHandle));
    return Reply(c, "DISCONNECT_DB|" + BoolToText(r != 0) + "|");
}

bool CServerThd::CmdGetDllInfo(Connection& c, const Request&) {
    OutputBuffer buf(plugin::kOptionsBufferSize);
    entries_.GetDllInfo(buf.Data());
    return Reply(c, "GET_DLL_INFO|" + buf.Text() + "|");
}

bool CServerThd::CmdGetBasePlugins(Connection& c, const Request&) {
    const PluginScanResult scan = ScanPlugins(PluginFolder(), *settings_);
    return Reply(c, "GET_BASE_PLUGINS|" + std::to_string(scan.count) + "|" + scan.names);
}

bool CServerThd::CmdSetAdapter(Connection& c, const Request& q) {
    const bool reload = q.F(5) != "0";
    // A switch that cannot be made is refused before anything changes, and the plug-in that
    // serves goes on serving.
    if (reload) {
        if (const auto why = SwitchRefusal(q.F(2))) {
            ServerLog("Changing Adapter Database refused: " + LogSafeText(*why) + "; " + pluginFile_ +
                      " goes on serving.");
            return Failure(c, q);
        }
    }
    settings_->SetDatabase(q.F(3), q.F(4));
    ServerLog("Changing Adapter options. New Applying by command: " + LogSafeText(q.line, kRequestLogLimit));
    if (!Reply(c, "SET_ADAPTER|1|")) return false;
    if (!reload) return true;
    // The reload: this connection lets its handle go and ends; the main thread then closes the
    // others, unloads the plug-in and loads the new one.
    const PluginHandle h = handles_.Exchange(c.Id(), plugin::kNoHandle);
    if (entries_.Disconnect) entries_.Disconnect(h);
    {
        std::lock_guard lock(reloadMutex_);
        pendingReload_ = q.F(2);
    }
    if (wakeMainThread_) wakeMainThread_();
    return false;
}

bool CServerThd::CmdGetAdapter(Connection& c, const Request&) {
    return Reply(c, "GET_ADAPTER|" + settings_->PluginName() + "|" + settings_->Host() + "|" +
                        settings_->PortText() + "|");
}

}  // namespace vqz::adapter
