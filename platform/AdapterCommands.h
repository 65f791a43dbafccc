#pragma once
// The adapter protocol's commands as both ends know them: each command's word, in the order in
// which the service compares them, its request fields, what its reply carries after the word,
// what the service answers when it cannot serve it and what the clients take as its refusal.
// The service's dispatch table is checked against this one when it is compiled, and the two
// window programs build their requests from it and take a line as the reply to a request only
// when it names the request's command and fits its form here, so a command is described once.
// Commands and fields are named by identifiers checked when the program is compiled: a word or a
// field the protocol lacks does not compile.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vqz {

// The line the service sends on every new connection before any request.
inline constexpr std::string_view kAdapterGreeting = "Client connected...";

enum class ReplyForm {
    Status,   // one decimal number: WORD|n|
    Payload,  // one text that the storage wrote, which may itself hold bars: WORD|text|
    Fields,   // exactly `fields` values, each closed by a bar: WORD|a|b|c|
    List,     // a count, then the names found: WORD|n|a|b|; the client reads the count itself
};

// A request field (field 2 on) as the service reads it.
enum class FieldKind {
    Integer,  // a decimal 32-bit signed integer
    Text,     // bytes passed on as they are
};

struct RequestField {
    std::string_view name;  // for the log
    FieldKind kind = FieldKind::Text;
};

// The request fields of each command, in the order they follow the word: an enumerator is the
// field's place (0 for field 2), and its row of names below has one entry per enumerator.
enum class NoField {};
enum class ConnectDbField { DatabaseHost, User, Password, DatabaseName, DatabasePort };
enum class InsSessionField { SessionType, Param1, Param2, Param3, Param4, Param5, DateTime };
enum class InsEventField { SessionNumber, EventType, Code, Info, DateTime };
enum class SessionField { SessionNumber };  // GET_SESS_INFO and DELETE_SESSION
enum class QueryField { Type, Param1, Param2, Param3, Param4, Param5, DateTime, SessionNumber };
enum class SetOptionsField { Modem, ComPort, WaveFolder, TemporaryFolder };
enum class SetAdapterField { PluginName, DatabaseAddress, DatabasePort, ReloadFlag };

namespace adapter_fields {
inline constexpr RequestField kConnectDb[] = {
    {"database host"}, {"user"}, {"password"}, {"database name"}, {"database port"}};
inline constexpr RequestField kInsSession[] = {{"session type", FieldKind::Integer},
                                               {"param1"}, {"param2"}, {"param3"}, {"param4"}, {"param5"},
                                               {"date-time"}};
inline constexpr RequestField kInsEvent[] = {{"session number", FieldKind::Integer},
                                             {"event type", FieldKind::Integer},
                                             {"code", FieldKind::Integer}, {"info"}, {"date-time"}};
inline constexpr RequestField kSession[] = {{"session number", FieldKind::Integer}};
inline constexpr RequestField kQuery[] = {{"type"},   {"param1"}, {"param2"},    {"param3"},        {"param4"},
                                          {"param5"}, {"date-time"}, {"session number"}};
inline constexpr RequestField kSetOptions[] = {{"modem"}, {"COM port"}, {"wave folder"}, {"temporary folder"}};
inline constexpr RequestField kSetAdapter[] = {
    {"plug-in name"}, {"database address"}, {"database port"}, {"reload flag"}};
}  // namespace adapter_fields

// The names of a field enumeration's fields, one per enumerator: Named checks that names has
// one entry for every enumerator up to the last.
template <class Field, std::size_t N>
consteval std::span<const RequestField> Named(const RequestField (&names)[N], Field last) {
    if (static_cast<std::size_t>(last) + 1 != N) throw "a field enumeration needs one name per field";
    return names;
}
template <class Field>
inline constexpr std::span<const RequestField> kFieldsOf{};
template <>
inline constexpr auto kFieldsOf<ConnectDbField> = Named(adapter_fields::kConnectDb, ConnectDbField::DatabasePort);
template <>
inline constexpr auto kFieldsOf<InsSessionField> = Named(adapter_fields::kInsSession, InsSessionField::DateTime);
template <>
inline constexpr auto kFieldsOf<InsEventField> = Named(adapter_fields::kInsEvent, InsEventField::DateTime);
template <>
inline constexpr auto kFieldsOf<SessionField> = Named(adapter_fields::kSession, SessionField::SessionNumber);
template <>
inline constexpr auto kFieldsOf<QueryField> = Named(adapter_fields::kQuery, QueryField::SessionNumber);
template <>
inline constexpr auto kFieldsOf<SetOptionsField> = Named(adapter_fields::kSetOptions, SetOptionsField::TemporaryFolder);
template <>
inline constexpr auto kFieldsOf<SetAdapterField> = Named(adapter_fields::kSetAdapter, SetAdapterField::ReloadFlag);

// The field number (from 1; field 1 is the word) of a request field.
template <class Field>
constexpr int FieldNumber(Field field) {
    return static_cast<int>(field) + 2;
}

// What the service answers when it cannot serve a command.
enum class FailureForm {
    Zero,     // WORD|0|
    Message,  // WORD| and the failure's message (WORD|0| when the plug-in lacks the function)
    None,     // the command always succeeds
};

struct AdapterCommand {
    std::string_view word;
    ReplyForm reply;
    int fields = 1;  // the values of a Fields reply
    std::span<const RequestField> request{};  // fields 2, 3, ... in order
    FailureForm failure = FailureForm::Zero;  // what the service sends
    // The reply that the clients take as the command's refusal, compared without letter case;
    // empty for the commands no client sends. Each client's own form, which is not always a
    // reply the service sends: a client may refuse a line the service would not write.
    std::string_view refusal{};
};

inline constexpr std::array<AdapterCommand, 18> kAdapterCommands{{
    {"SRV_CONNECT", ReplyForm::Status, 1, {}, FailureForm::None},
    {"SRV_DISCONNECT", ReplyForm::Status, 1, {}, FailureForm::None},
    {"CHECK_SRV", ReplyForm::Status, 1, {}, FailureForm::None},
    {"CONNECT_DB", ReplyForm::Status, 1, kFieldsOf<ConnectDbField>, FailureForm::Zero, "CONNECT_DB|0|"},
    {"INS_SESSION", ReplyForm::Status, 1, kFieldsOf<InsSessionField>},
    {"INS_EVENT", ReplyForm::Status, 1, kFieldsOf<InsEventField>},
    {"GET_SESS_INFO", ReplyForm::Payload, 1, kFieldsOf<SessionField>, FailureForm::Zero, "GET_SESS_INFO|0|"},
    {"DELETE_ALL_SESSION", ReplyForm::Status, 1, {}, FailureForm::Zero, "DELETE_ALL_SESSION|0|"},
    {"DELETE_SESSION", ReplyForm::Status, 1, kFieldsOf<SessionField>, FailureForm::Zero, "DELETE_SESSION|0|"},
    {"GET_ALL_SESSIONS", ReplyForm::Payload, 1, {}, FailureForm::Zero, "GET_ALL_SESSIONS|0|"},
    {"GET_QUERY_SESSIONS", ReplyForm::Payload, 1, kFieldsOf<QueryField>, FailureForm::Zero, "GET_QUERY_SESSIONS|0|"},
    // modem, COM port, wave folder, temporary folder
    {"GET_OPTIONS", ReplyForm::Fields, 4, {}, FailureForm::Message, "GET_OPTIONS|0|"},
    {"SET_OPTIONS", ReplyForm::Status, 1, kFieldsOf<SetOptionsField>, FailureForm::Zero, "SET_OPTIONS|0|"},
    {"DISCONNECT_DB", ReplyForm::Status, 1, {}, FailureForm::Zero, "DISCONNECT_DB|0|"},
    {"GET_DLL_INFO", ReplyForm::Payload},
    // The service never refuses a scan (a count of 0 is no refusal), but the configurator takes
    // the count 0 without its closing bar as one.
    {"GET_BASE_PLUGINS", ReplyForm::List, 1, {}, FailureForm::None, "GET_BASE_PLUGINS|0"},
    // Refused switches and settings that cannot be stored are answered with the Zero form.
    {"SET_ADAPTER", ReplyForm::Status, 1, kFieldsOf<SetAdapterField>, FailureForm::Zero, "SET_ADAPTER|0|"},
    // plug-in name, database address, database port
    {"GET_ADAPTER", ReplyForm::Fields, 3, {}, FailureForm::Zero, "GET_ADAPTER|0|"},
}};

// Every refusal names its command.
constexpr bool RefusalsNameTheirCommands() {
    for (const AdapterCommand& command : kAdapterCommands)
        if (!command.refusal.empty() && (command.refusal.substr(0, command.word.size()) != command.word ||
                                         command.refusal.substr(command.word.size(), 1) != "|"))
            return false;
    return true;
}
static_assert(RefusalsNameTheirCommands());

// The row of the command of that word, found when the program is compiled: a word the protocol
// lacks does not compile.
consteval const AdapterCommand& AdapterCommandOf(std::string_view word) {
    for (const AdapterCommand& command : kAdapterCommands)
        if (command.word == word) return command;
    throw "the adapter protocol has no such command";
}

// What a request field may hold, at both ends: any character but NUL (the storage takes its texts
// as C strings, which would end there, and a value must never be answered as stored when it was
// cut), the bar, CR and LF (they end the field or the line). The window programs also refuse a
// character that Windows-1251 cannot hold.
constexpr bool FieldMayHold(char32_t c) { return c != U'\0' && c != U'|' && c != U'\r' && c != U'\n'; }
// The character FieldMayHold refuses, in words for the log ("a NUL byte"...).
std::string_view RefusedCharacterName(char32_t c);

// A request field that a request line holds and FieldMayHold refuses.
struct RefusedField {
    int number = 0;          // from 2
    char32_t character = 0;  // the first character refused
};
// The first field after the word, whether the command reads it or not, holding a character that
// FieldMayHold refuses; nothing when every field may be passed on.
std::optional<RefusedField> FirstRefusedField(std::string_view line);

// The replies as the service writes them: WORD|n|, WORD|text|, and the failure reply WORD|0|.
std::string StatusReply(const AdapterCommand& command, long long status);
std::string PayloadReply(const AdapterCommand& command, std::string_view text);
std::string FailureReply(const AdapterCommand& command);

// Field 1 of a line: its command word (the whole line when it holds no bar).
std::string_view LineWord(std::string_view line);
// Whether two texts of the protocol (command words, a reply and a form from the table) are the
// same, letter case aside: the clients judge every reply so.
bool SameWord(std::string_view a, std::string_view b);
// The command of that word as a line names it; null when the protocol has none.
const AdapterCommand* FindAdapterCommand(std::string_view word);
// Whether line is a reply of the command in its form, or its failure reply WORD|0|.
bool ReplyFits(std::string_view line, const AdapterCommand& command);

}  // namespace vqz
