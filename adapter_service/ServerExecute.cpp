// The command dispatcher: one request line in, at most one reply line out.
#include <cstring>
#include <exception>
#include <stdexcept>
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

// A request: its line and the row of its command in the protocol's table, whose names its
// fields are read by.
struct CServerThd::Request {
    const std::string& line;
    const AdapterCommand& command;
    mutable bool failed = false;  // answered with a failure

    // The request field of that name in the command's row.
    std::string F(std::string_view field) const {
        for (std::size_t i = 0; i < command.request.size(); ++i)
            if (command.request[i].name == field) return GetField(line, static_cast<int>(i) + 2);
        throw std::logic_error(std::string(command.word) + " has no field named " + std::string(field));
    }
    std::optional<std::int32_t> Int(std::string_view field) const { return ToInt32(F(field)); }
    std::string Word() const { return std::string(command.word); }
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

std::string CServerThd::FailureText(const Request& request) {
    request.failed = true;
    return FailureReply(request.command);
}

bool CServerThd::Failure(Connection& connection, const Request& request) {
    return Reply(connection, FailureText(request));
}

// WORD|n|; a status of 0 reads as the failure reply.
bool CServerThd::Status(Connection& connection, const Request& request, long long status) {
    if (status == 0) request.failed = true;
    return Reply(connection, request.Word() + "|" + std::to_string(status) + "|");
}

// WORD|text|, or WORD| and values that already end in bars.
bool CServerThd::Payload(Connection& connection, const Request& request, const std::string& text, bool closingBar) {
    return Reply(connection, request.Word() + "|" + text + (closingBar ? "|" : ""));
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
    const std::string word = GetField(line, 1);
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& command = kCommands[i];
        if (command.name != word) continue;
        const Request request{line, kAdapterCommands[i]};
        // A field the storage or the settings would not take as sent is refused whole: nothing
        // is passed on, so nothing is answered as stored that was not.
        if (const int field = RefusedRequestField(line, request.command)) {
            ServerLog(word + " refused: field " + std::to_string(field) + " (" +
                      std::string(request.command.request[static_cast<std::size_t>(field - 2)].name) +
                      ") holds a NUL byte; nothing was passed on.");
            return Failure(connection, request);
        }
        // A command whose function the plug-in lacks calls nothing; one that fails is logged
        // and answered with its failure reply, and the connection goes on.
        if (command.bound && !command.bound(entries_)) return Failure(connection, request);
        bool keep = false;
        try {
            keep = (this->*command.serve)(connection, request);
        } catch (const std::exception& e) {
            keep = Failed(connection, request, e.what());
        } catch (...) {
            keep = Failed(connection, request, "unknown failure");
        }
        if (request.failed && command.bound) NoteEndedCall(request);
        return keep;
    }
    return true;
}

// A storage command that failed while the service ends the plug-in's calls was cut short by
// that, in the plug-in or while it waited for a listing's turn: the log says so, and whether
// the service is stopping or only changing its plug-in.
void CServerThd::NoteEndedCall(const Request& request) {
    const EndingReason reason = EndingCallsReason();
    if (reason == EndingReason::None) return;
    ServerLog(request.Word() + " was not served: " +
              (reason == EndingReason::Reload
                   ? "the service is reloading its storage plug-in (it is not stopping) and"
                   : "the service is stopping and") +
              " ended the plug-in's call under way or the wait for its turn; the client got " +
              FailureReply(request.command) +
              (reason == EndingReason::Reload ? " and may ask again once the plug-in is loaded." : "."));
}

// GET_OPTIONS answers with the failure's message; every other command with its failure reply.
bool CServerThd::Failed(Connection& connection, const Request& request, const std::string& why) {
    ServerLog("Command proceeded with error: " + why);
    if (request.command.failure == FailureForm::Message) {
        request.failed = true;
        return Payload(connection, request, WithoutLineBreaks(why), false);
    }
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

bool CServerThd::CmdSrvConnect(Connection& c, const Request& q) { return Status(c, q, 1); }

bool CServerThd::CmdSrvDisconnect(Connection& c, const Request& q) {
    Status(c, q, 1);
    return false;
}

bool CServerThd::CmdCheckSrv(Connection& c, const Request& q) { return Status(c, q, 1); }

bool CServerThd::CmdConnectDb(Connection& c, const Request& q) {
    // A handle held before is released first, so reconnecting never leaks an instance.
    const PluginHandle old = handles_.Exchange(c.Id(), plugin::kNoHandle);
    if (old != plugin::kNoHandle && entries_.Disconnect) entries_.Disconnect(old);
    PluginHandle r = plugin::kNoHandle;
    {
        PluginReportCollector reports;
        r = entries_.Init(dbHost_.c_str(), q.F("user").c_str(), q.F("password").c_str(), kDatabaseName, dbPort_);
        NoteInitResult(r, reports);
    }
    handles_.Exchange(c.Id(), r);
    return Status(c, q, r);
}

bool CServerThd::CmdInsSession(Connection& c, const Request& q) {
    const auto type = q.Int("session type");
    if (!type) return false;  // ends the connection without a reply
    const auto r = entries_.InsertSession(handles_.Get(c.Id()), *type, q.F("param1").c_str(), q.F("param2").c_str(),
                                          q.F("param3").c_str(), q.F("param4").c_str(), q.F("param5").c_str(),
                                          q.F("date-time").c_str());
    return Status(c, q, r);
}

bool CServerThd::CmdInsEvent(Connection& c, const Request& q) {
    const auto session = q.Int("session number");
    const auto eventType = q.Int("event type");
    const auto code = q.Int("code");
    if (!session || !eventType || !code) return false;  // ends the connection without a reply
    const auto r = entries_.InsertEvent(handles_.Get(c.Id()), *session, *eventType, *code, q.F("info").c_str(),
                                        q.F("date-time").c_str());
    return Status(c, q, r);
}

bool CServerThd::CmdGetSessInfo(Connection& c, const Request& q) {
    const auto session = q.Int("session number");
    if (!session) return Failure(c, q);
    OutputBuffer buf(plugin::kSessionBufferSize);
    const char* status = entries_.GetSessionsInfo(handles_.Get(c.Id()), buf.Data(), *session);
    if (StatusTooLong(status)) return DoesNotFit(c, q, plugin::kSessionBufferSize);
    if (StatusFailed(status)) return Failure(c, q);
    return Payload(c, q, buf.Text());
}

bool CServerThd::CmdDeleteAllSession(Connection& c, const Request& q) {
    return Status(c, q, entries_.DeleteAllSessions(handles_.Get(c.Id())));
}

bool CServerThd::CmdDeleteSession(Connection& c, const Request& q) {
    const auto session = q.Int("session number");
    if (!session) return Failure(c, q);
    return Status(c, q, entries_.DeleteSession(handles_.Get(c.Id()), *session));
}

// A listing's turn is held while its text is made, not while the reply goes out: a peer that
// reads slowly or not at all keeps its own reply waiting, never another client's listing. A
// listing still waiting when a stop or a reload closes the gate is answered as one whose call
// the stop or reload ended (and logged so by ServerExecute).
std::string CServerThd::ListingReply(const Request& q, const std::function<const char*(char*)>& list) {
    const ListingGate::Turn turn(listings_);
    if (!turn) return FailureText(q);
    OutputBuffer buf(plugin::kListingBufferSize);
    const char* status = list(buf.Data());
    if (StatusTooLong(status)) return DoesNotFitText(q, plugin::kListingBufferSize);
    if (StatusFailed(status)) return FailureText(q);
    return q.Word() + "|" + buf.Text() + "|";
}

bool CServerThd::CmdGetAllSessions(Connection& c, const Request& q) {
    const PluginHandle h = handles_.Get(c.Id());
    return Reply(c, ListingReply(q, [&](char* out) { return entries_.GetAllSessions(h, out); }));
}

// Any filter may match every session, so every query waits for a turn, as whole listings do.
bool CServerThd::CmdGetQuerySessions(Connection& c, const Request& q) {
    const PluginHandle h = handles_.Get(c.Id());
    ServerLog("Command proceeded with : ObjectID = " + std::to_string(h) + " DLLentry: " + BoolToText(true));
    std::string id = q.F("session number");
    if (id.empty()) id = "-1";
    const std::string reply = ListingReply(q, [&](char* out) {
        return entries_.GetQuerySessions(h, out, q.F("type").c_str(), q.F("param1").c_str(), q.F("param2").c_str(),
                                         q.F("param3").c_str(), q.F("param4").c_str(), q.F("param5").c_str(),
                                         q.F("date-time").c_str(), id.c_str());
    });
    if (!q.failed)
        ServerLog("Command proceeded with result: " + reply.substr(q.command.word.size() + 1,
                                                                   reply.size() - q.command.word.size() - 2));
    return Reply(c, reply);
}

bool CServerThd::CmdGetOptions(Connection& c, const Request& q) {
    const PluginHandle h = handles_.Get(c.Id());
    ServerLog("Command proceeded with : ObjectID = " + std::to_string(h) + BoolToText(true));
    OutputBuffer buf(plugin::kOptionsBufferSize);
    if (StatusTooLong(entries_.GetOptions(h, buf.Data()))) return DoesNotFit(c, q, plugin::kOptionsBufferSize);
    const std::string text = buf.Text();
    ServerLog("Command proceeded with DLL result = " + text);
    return Payload(c, q, text, false);  // the option text ends in its own bar
}

bool CServerThd::CmdSetOptions(Connection& c, const Request& q) {
    const auto r = entries_.SetOptions(handles_.Get(c.Id()), q.F("modem").c_str(), q.F("COM port").c_str(),
                                       q.F("wave folder").c_str(), q.F("temporary folder").c_str());
    return Status(c, q, r != 0);
}

bool CServerThd::CmdDisconnectDb(Connection& c, const Request& q) {
    // The entry is 0 from here on, so neither a later command nor the close reuses it.
    const auto r = entries_.Disconnect(handles_.Exchange(c.Id(), plugin::kNoHandle));
    return Status(c, q, r != 0);
}

bool CServerThd::CmdGetDllInfo(Connection& c, const Request& q) {
    OutputBuffer buf(plugin::kOptionsBufferSize);
    entries_.GetDllInfo(buf.Data());
    return Payload(c, q, buf.Text());
}

bool CServerThd::CmdGetBasePlugins(Connection& c, const Request& q) {
    const PluginScanResult scan = pluginScan_.Scan(PluginFolder(), *settings_);
    return Payload(c, q, std::to_string(scan.count) + "|" + scan.names, false);
}

bool CServerThd::CmdSetAdapter(Connection& c, const Request& q) {
    const bool reload = q.F("reload flag") != "0";
    // A switch that cannot be made is refused before anything changes, and the plug-in that
    // serves goes on serving.
    if (reload) {
        if (const auto why = SwitchRefusal(q.F("plug-in name"))) {
            ServerLog("Changing Adapter Database refused: " + LogSafeText(*why) + "; " + pluginFile_ +
                      " goes on serving.");
            return Failure(c, q);
        }
    }
    settings_->SetDatabase(q.F("database address"), q.F("database port"));
    ServerLog("Changing Adapter options. New Applying by command: " + LogSafeText(q.line, kRequestLogLimit));
    if (!Status(c, q, 1)) return false;
    if (!reload) return true;
    // The reload: this connection lets its handle go and ends; the main thread then closes the
    // others, unloads the plug-in and loads the new one.
    const PluginHandle h = handles_.Exchange(c.Id(), plugin::kNoHandle);
    if (entries_.Disconnect) entries_.Disconnect(h);
    {
        std::lock_guard lock(reloadMutex_);
        pendingReload_ = q.F("plug-in name");
    }
    if (wakeMainThread_) wakeMainThread_();
    return false;
}

bool CServerThd::CmdGetAdapter(Connection& c, const Request& q) {
    return Payload(c, q, settings_->PluginName() + "|" + settings_->Host() + "|" + settings_->PortText());
}

}  // namespace vqz::adapter
