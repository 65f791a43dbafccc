// The command dispatcher: one request line in, at most one reply line out.
#include <cstring>
#include <exception>
#include <span>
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

// A request's fields, named by its command's field enumeration: a field the command lacks does
// not compile.
template <class Field>
struct CServerThd::Request : RequestLine {
    std::string Text(Field field) const { return GetField(line, FieldNumber(field)); }
    std::optional<std::int32_t> Int(Field field) const { return ToInt32(Text(field)); }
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

using Served = CServerThd::Served;
using RequestLine = CServerThd::RequestLine;

// A command's handler, reached with its request's fields named as the handler reads them.
using Serve = Served (*)(CServerThd&, Connection&, const RequestLine&);

template <class Field, Served (CServerThd::*Handler)(Connection&, const CServerThd::Request<Field>&)>
Served ServeWith(CServerThd& server, Connection& connection, const RequestLine& request) {
    return (server.*Handler)(connection, CServerThd::Request<Field>{request});
}

struct Command {
    std::string_view name;
    Serve serve;
    std::span<const RequestField> fields;  // the fields the handler names
    BoundTest bound = nullptr;             // null for the commands that call no plug-in function
};

template <class Field, Served (CServerThd::*Handler)(Connection&, const CServerThd::Request<Field>&)>
constexpr Command Entry(std::string_view name, BoundTest bound = nullptr) {
    return {name, &ServeWith<Field, Handler>, kFieldsOf<Field>, bound};
}

// The dispatch table names the protocol's commands in the protocol's order, and each handler
// names the fields of its command's row.
template <std::size_t N>
constexpr bool NamesTheProtocolsCommands(const Command (&commands)[N]) {
    if (N != kAdapterCommands.size()) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (commands[i].name != kAdapterCommands[i].word) return false;
        if (commands[i].fields.data() != kAdapterCommands[i].request.data() ||
            commands[i].fields.size() != kAdapterCommands[i].request.size())
            return false;
    }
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

CServerThd::Served CServerThd::Failure(Connection& connection, const RequestLine& request) {
    return {Reply(connection, FailureReply(request.command)), true};
}

CServerThd::Served CServerThd::Status(Connection& connection, const RequestLine& request, long long status) {
    return {Reply(connection, StatusReply(request.command, status)), status == 0};
}

CServerThd::Served CServerThd::Payload(Connection& connection, const RequestLine& request, const std::string& text,
                                       bool closingBar) {
    return {Reply(connection, closingBar ? PayloadReply(request.command, text)
                                         : std::string(request.command.word) + "|" + text),
            false};
}

CServerThd::Served CServerThd::NotAnInteger(Connection& connection, const RequestLine& request, int field) {
    ServerLog(std::string(request.command.word) + " ends the connection without a reply: field " + std::to_string(field) +
              " (" + std::string(request.command.request[static_cast<std::size_t>(field - 2)].name) + ") " +
              LogSafeText("\"" + GetField(request.line, field) + "\"", kRequestLogLimit) +
              " is no 32-bit integer; peer " + connection.Peer() + ".");
    return {false, true};
}

bool CServerThd::ServerExecute(Connection& connection, const std::string& line) {
    if (line.empty()) return true;
    ServerLog("Server received command: " + LogSafeText(LoggableRequest(line), kRequestLogLimit));
    // The names in the order they are compared; the first equal one is served.
    static constexpr Command kCommands[] = {
        Entry<NoField, &CServerThd::CmdSrvConnect>("SRV_CONNECT"),
        Entry<NoField, &CServerThd::CmdSrvDisconnect>("SRV_DISCONNECT"),
        Entry<NoField, &CServerThd::CmdCheckSrv>("CHECK_SRV"),
        Entry<ConnectDbField, &CServerThd::CmdConnectDb>("CONNECT_DB", Exports<&PluginEntries::Init>),
        Entry<InsSessionField, &CServerThd::CmdInsSession>("INS_SESSION", Exports<&PluginEntries::InsertSession>),
        Entry<InsEventField, &CServerThd::CmdInsEvent>("INS_EVENT", Exports<&PluginEntries::InsertEvent>),
        Entry<SessionField, &CServerThd::CmdGetSessInfo>("GET_SESS_INFO", Exports<&PluginEntries::GetSessionsInfo>),
        Entry<NoField, &CServerThd::CmdDeleteAllSession>("DELETE_ALL_SESSION",
                                                         Exports<&PluginEntries::DeleteAllSessions>),
        Entry<SessionField, &CServerThd::CmdDeleteSession>("DELETE_SESSION", Exports<&PluginEntries::DeleteSession>),
        Entry<NoField, &CServerThd::CmdGetAllSessions>("GET_ALL_SESSIONS", Exports<&PluginEntries::GetAllSessions>),
        Entry<QueryField, &CServerThd::CmdGetQuerySessions>("GET_QUERY_SESSIONS",
                                                            Exports<&PluginEntries::GetQuerySessions>),
        Entry<NoField, &CServerThd::CmdGetOptions>("GET_OPTIONS", Exports<&PluginEntries::GetOptions>),
        Entry<SetOptionsField, &CServerThd::CmdSetOptions>("SET_OPTIONS", Exports<&PluginEntries::SetOptions>),
        Entry<NoField, &CServerThd::CmdDisconnectDb>("DISCONNECT_DB", Exports<&PluginEntries::Disconnect>),
        Entry<NoField, &CServerThd::CmdGetDllInfo>("GET_DLL_INFO", Exports<&PluginEntries::GetDllInfo>),
        Entry<NoField, &CServerThd::CmdGetBasePlugins>("GET_BASE_PLUGINS"),
        Entry<SetAdapterField, &CServerThd::CmdSetAdapter>("SET_ADAPTER"),
        Entry<NoField, &CServerThd::CmdGetAdapter>("GET_ADAPTER"),
    };
    static_assert(NamesTheProtocolsCommands(kCommands), "the commands differ from the protocol's table");
    const std::string word = GetField(line, 1);
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& command = kCommands[i];
        if (command.name != word) continue;
        const RequestLine request{line, kAdapterCommands[i]};
        // A field that the storage or the settings would not take as sent is refused whole, and
        // so is one the command does not read: nothing is passed on, so nothing is answered as
        // stored that was not.
        if (const auto refused = FirstRefusedField(line)) {
            const auto index = static_cast<std::size_t>(refused->number - 2);
            const std::string name = index < request.command.request.size()
                                         ? " (" + std::string(request.command.request[index].name) + ")"
                                         : " (not read by " + word + ")";
            ServerLog(word + " refused: field " + std::to_string(refused->number) + name + " holds " +
                      std::string(RefusedCharacterName(refused->character)) + "; nothing was passed on.");
            return Failure(connection, request).keep;
        }
        // A command whose function the plug-in lacks calls nothing; one that fails is logged
        // and answered with its failure reply, and the connection goes on.
        if (command.bound && !command.bound(entries_)) return Failure(connection, request).keep;
        Served served;
        try {
            served = command.serve(*this, connection, request);
        } catch (const std::exception& e) {
            served = Failed(connection, request, e.what());
        } catch (...) {
            served = Failed(connection, request, "unknown failure");
        }
        if (served.failed && command.bound) NoteEndedCall(request);
        return served.keep;
    }
    return true;
}

// A storage command that failed while the service ends the plug-in's calls was cut short by
// that, in the plug-in or while it waited for a listing's turn: the log says so, and whether
// the service is stopping or only changing its plug-in.
void CServerThd::NoteEndedCall(const RequestLine& request) {
    const EndingReason reason = EndingCallsReason();
    if (reason == EndingReason::None) return;
    ServerLog(std::string(request.command.word) + " was not served: " +
              (reason == EndingReason::Reload
                   ? "the service is reloading its storage plug-in (it is not stopping) and"
                   : "the service is stopping and") +
              " ended the plug-in's call under way or the wait for its turn; the client got " +
              FailureReply(request.command) +
              (reason == EndingReason::Reload ? " and may ask again once the plug-in is loaded." : "."));
}

// GET_OPTIONS answers with the failure's message; every other command with its failure reply.
CServerThd::Served CServerThd::Failed(Connection& connection, const RequestLine& request, const std::string& why) {
    ServerLog("Command proceeded with error: " + why);
    if (request.command.failure == FailureForm::Message)
        return {Payload(connection, request, WithoutLineBreaks(why), false).keep, true};
    return Failure(connection, request);
}

std::string CServerThd::DoesNotFitText(const RequestLine& request, std::size_t bufferSize) {
    ServerLog("Command proceeded with error: the result does not fit its buffer of " + std::to_string(bufferSize) +
              " bytes");
    return FailureReply(request.command);
}

CServerThd::Served CServerThd::DoesNotFit(Connection& connection, const RequestLine& request, std::size_t bufferSize) {
    return {Reply(connection, DoesNotFitText(request, bufferSize)), true};
}

CServerThd::Served CServerThd::CmdSrvConnect(Connection& c, const Request<NoField>& q) { return Status(c, q, 1); }

CServerThd::Served CServerThd::CmdSrvDisconnect(Connection& c, const Request<NoField>& q) {
    Status(c, q, 1);
    return {false, false};
}

CServerThd::Served CServerThd::CmdCheckSrv(Connection& c, const Request<NoField>& q) { return Status(c, q, 1); }

CServerThd::Served CServerThd::CmdConnectDb(Connection& c, const Request<ConnectDbField>& q) {
    // A handle held before is released first, so reconnecting never leaks an instance.
    const PluginHandle old = handles_.Exchange(c.Id(), plugin::kNoHandle);
    if (old != plugin::kNoHandle && entries_.Disconnect) entries_.Disconnect(old);
    PluginHandle r = plugin::kNoHandle;
    {
        PluginReportCollector reports;
        r = entries_.Init(dbHost_.c_str(), q.Text(ConnectDbField::User).c_str(), q.Text(ConnectDbField::Password).c_str(),
                          kDatabaseName, dbPort_);
        NoteInitResult(r, reports);
    }
    handles_.Exchange(c.Id(), r);
    return Status(c, q, r);
}

CServerThd::Served CServerThd::CmdInsSession(Connection& c, const Request<InsSessionField>& q) {
    using F = InsSessionField;
    const auto type = q.Int(F::SessionType);
    if (!type) return NotAnInteger(c, q, FieldNumber(F::SessionType));
    const auto r = entries_.InsertSession(handles_.Get(c.Id()), *type, q.Text(F::Param1).c_str(),
                                          q.Text(F::Param2).c_str(), q.Text(F::Param3).c_str(),
                                          q.Text(F::Param4).c_str(), q.Text(F::Param5).c_str(),
                                          q.Text(F::DateTime).c_str());
    return Status(c, q, r);
}

CServerThd::Served CServerThd::CmdInsEvent(Connection& c, const Request<InsEventField>& q) {
    using F = InsEventField;
    std::int32_t numbers[3] = {};
    const F integers[] = {F::SessionNumber, F::EventType, F::Code};
    for (std::size_t i = 0; i < std::size(integers); ++i) {
        const auto n = q.Int(integers[i]);
        if (!n) return NotAnInteger(c, q, FieldNumber(integers[i]));
        numbers[i] = *n;
    }
    const auto r = entries_.InsertEvent(handles_.Get(c.Id()), numbers[0], numbers[1], numbers[2],
                                        q.Text(F::Info).c_str(), q.Text(F::DateTime).c_str());
    return Status(c, q, r);
}

CServerThd::Served CServerThd::CmdGetSessInfo(Connection& c, const Request<SessionField>& q) {
    const auto session = q.Int(SessionField::SessionNumber);
    if (!session) return Failure(c, q);
    OutputBuffer buf(plugin::kSessionBufferSize);
    const char* status = entries_.GetSessionsInfo(handles_.Get(c.Id()), buf.Data(), *session);
    if (StatusTooLong(status)) return DoesNotFit(c, q, plugin::kSessionBufferSize);
    if (StatusFailed(status)) return Failure(c, q);
    return Payload(c, q, buf.Text());
}

CServerThd::Served CServerThd::CmdDeleteAllSession(Connection& c, const Request<NoField>& q) {
    return Status(c, q, entries_.DeleteAllSessions(handles_.Get(c.Id())));
}

CServerThd::Served CServerThd::CmdDeleteSession(Connection& c, const Request<SessionField>& q) {
    const auto session = q.Int(SessionField::SessionNumber);
    if (!session) return Failure(c, q);
    return Status(c, q, entries_.DeleteSession(handles_.Get(c.Id()), *session));
}

// A listing's turn is held while its text is made, not while the reply goes out: a peer that
// reads slowly or not at all keeps its own reply waiting, never another client's listing. A
// listing still waiting when a stop or a reload closes the gate is answered as one whose call
// the stop or reload ended (and logged so by ServerExecute).
CServerThd::ReplyText CServerThd::ListingReply(const RequestLine& q, const std::function<const char*(char*)>& list) {
    const ListingGate::Turn turn(listings_);
    if (!turn) return ReplyText{FailureReply(q.command), true};
    OutputBuffer buf(plugin::kListingBufferSize);
    const char* status = list(buf.Data());
    if (StatusTooLong(status)) return ReplyText{DoesNotFitText(q, plugin::kListingBufferSize), true};
    if (StatusFailed(status)) return ReplyText{FailureReply(q.command), true};
    return ReplyText{PayloadReply(q.command, buf.Text()), false};
}

CServerThd::Served CServerThd::CmdGetAllSessions(Connection& c, const Request<NoField>& q) {
    const PluginHandle h = handles_.Get(c.Id());
    const ReplyText reply = ListingReply(q, [&](char* out) { return entries_.GetAllSessions(h, out); });
    return {Reply(c, reply.text), reply.failed};
}

// Any filter may match every session, so every query waits for a turn, as whole listings do.
CServerThd::Served CServerThd::CmdGetQuerySessions(Connection& c, const Request<QueryField>& q) {
    using F = QueryField;
    const PluginHandle h = handles_.Get(c.Id());
    ServerLog("Command proceeded with : ObjectID = " + std::to_string(h) + " DLLentry: " + BoolToText(true));
    std::string id = q.Text(F::SessionNumber);
    if (id.empty()) id = "-1";
    const ReplyText reply = ListingReply(q, [&](char* out) {
        return entries_.GetQuerySessions(h, out, q.Text(F::Type).c_str(), q.Text(F::Param1).c_str(),
                                         q.Text(F::Param2).c_str(), q.Text(F::Param3).c_str(),
                                         q.Text(F::Param4).c_str(), q.Text(F::Param5).c_str(),
                                         q.Text(F::DateTime).c_str(), id.c_str());
    });
    if (!reply.failed)
        ServerLog("Command proceeded with result: " +
                  reply.text.substr(q.command.word.size() + 1, reply.text.size() - q.command.word.size() - 2));
    return {Reply(c, reply.text), reply.failed};
}

CServerThd::Served CServerThd::CmdGetOptions(Connection& c, const Request<NoField>& q) {
    const PluginHandle h = handles_.Get(c.Id());
    ServerLog("Command proceeded with : ObjectID = " + std::to_string(h) + BoolToText(true));
    OutputBuffer buf(plugin::kOptionsBufferSize);
    if (StatusTooLong(entries_.GetOptions(h, buf.Data()))) return DoesNotFit(c, q, plugin::kOptionsBufferSize);
    const std::string text = buf.Text();
    ServerLog("Command proceeded with DLL result = " + text);
    return Payload(c, q, text, false);  // the option text ends in its own bar
}

CServerThd::Served CServerThd::CmdSetOptions(Connection& c, const Request<SetOptionsField>& q) {
    using F = SetOptionsField;
    const auto r = entries_.SetOptions(handles_.Get(c.Id()), q.Text(F::Modem).c_str(), q.Text(F::ComPort).c_str(),
                                       q.Text(F::WaveFolder).c_str(), q.Text(F::TemporaryFolder).c_str());
    return Status(c, q, r != 0);
}

CServerThd::Served CServerThd::CmdDisconnectDb(Connection& c, const Request<NoField>& q) {
    // The entry is 0 from here on, so neither a later command nor the close reuses it.
    const auto r = entries_.Disconnect(handles_.Exchange(c.Id(), plugin::kNoHandle));
    return Status(c, q, r != 0);
}

CServerThd::Served CServerThd::CmdGetDllInfo(Connection& c, const Request<NoField>& q) {
    OutputBuffer buf(plugin::kOptionsBufferSize);
    entries_.GetDllInfo(buf.Data());
    return Payload(c, q, buf.Text());
}

CServerThd::Served CServerThd::CmdGetBasePlugins(Connection& c, const Request<NoField>& q) {
    const PluginScanResult scan = pluginScan_.Scan(PluginFolder(), *settings_);
    return Payload(c, q, std::to_string(scan.count) + "|" + scan.names, false);
}

CServerThd::Served CServerThd::CmdSetAdapter(Connection& c, const Request<SetAdapterField>& q) {
    using F = SetAdapterField;
    const bool reload = q.Text(F::ReloadFlag) != "0";
    // A switch that cannot be made is refused before anything changes, and the plug-in that
    // serves goes on serving.
    if (reload) {
        if (const auto why = SwitchRefusal(q.Text(F::PluginName))) {
            ServerLog("Changing Adapter Database refused: " + LogSafeText(*why) + "; " + pluginFile_ +
                      " goes on serving.");
            return Failure(c, q);
        }
    }
    settings_->SetDatabase(q.Text(F::DatabaseAddress), q.Text(F::DatabasePort));
    ServerLog("Changing Adapter options. New Applying by command: " + LogSafeText(q.line, kRequestLogLimit));
    const Served answered = Status(c, q, 1);
    if (!answered.keep || !reload) return answered;
    // The reload: this connection lets its handle go and ends; the main thread then closes the
    // others, unloads the plug-in and loads the new one.
    const PluginHandle h = handles_.Exchange(c.Id(), plugin::kNoHandle);
    if (entries_.Disconnect) entries_.Disconnect(h);
    {
        std::lock_guard lock(reloadMutex_);
        pendingReload_ = q.Text(F::PluginName);
    }
    if (wakeMainThread_) wakeMainThread_();
    return {false, false};
}

CServerThd::Served CServerThd::CmdGetAdapter(Connection& c, const Request<NoField>& q) {
    return Payload(c, q, settings_->PluginName() + "|" + settings_->Host() + "|" + settings_->PortText());
}

}  // namespace vqz::adapter
