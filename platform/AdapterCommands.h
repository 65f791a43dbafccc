#pragma once
// The adapter protocol's commands as both ends know them: each command's word, in the order in
// which the service compares them, and what its reply carries after the word. The service's
// dispatch table is checked against this one when it is compiled, and the two window programs
// take a line as the reply to a request only when it names the request's command and fits its
// form here, so a command is described once.
#include <array>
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
    std::string_view name;
    FieldKind kind = FieldKind::Text;
};

// What a command answers when it cannot be served.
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
    FailureForm failure = FailureForm::Zero;
};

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

inline constexpr std::array<AdapterCommand, 18> kAdapterCommands{{
    {"SRV_CONNECT", ReplyForm::Status, 1, {}, FailureForm::None},
    {"SRV_DISCONNECT", ReplyForm::Status, 1, {}, FailureForm::None},
    {"CHECK_SRV", ReplyForm::Status, 1, {}, FailureForm::None},
    {"CONNECT_DB", ReplyForm::Status, 1, adapter_fields::kConnectDb},
    {"INS_SESSION", ReplyForm::Status, 1, adapter_fields::kInsSession},
    {"INS_EVENT", ReplyForm::Status, 1, adapter_fields::kInsEvent},
    {"GET_SESS_INFO", ReplyForm::Payload, 1, adapter_fields::kSession},
    {"DELETE_ALL_SESSION", ReplyForm::Status},
    {"DELETE_SESSION", ReplyForm::Status, 1, adapter_fields::kSession},
    {"GET_ALL_SESSIONS", ReplyForm::Payload},
    {"GET_QUERY_SESSIONS", ReplyForm::Payload, 1, adapter_fields::kQuery},
    {"GET_OPTIONS", ReplyForm::Fields, 4, {}, FailureForm::Message},  // modem, COM port, wave folder, temporary folder
    {"SET_OPTIONS", ReplyForm::Status, 1, adapter_fields::kSetOptions},
    {"DISCONNECT_DB", ReplyForm::Status},
    {"GET_DLL_INFO", ReplyForm::Payload},
    {"GET_BASE_PLUGINS", ReplyForm::List, 1, {}, FailureForm::None},
    // Refused switches and settings that cannot be stored are answered with the Zero form.
    {"SET_ADAPTER", ReplyForm::Status, 1, adapter_fields::kSetAdapter},
    {"GET_ADAPTER", ReplyForm::Fields, 3},  // plug-in name, database address, database port
}};

// Why a request field cannot travel as it is, or null when it can. Decided here for every
// field of every command: a NUL byte is refused (the storage takes its texts as C strings, which
// would end there, and a value must never be answered as stored when it was cut); a bar, CR or
// LF cannot be sent (they end the field or the line).
const char* RequestFieldRefusal(std::string_view value);
// The first request field of the line, as the command reads them, that a NUL byte makes
// unservable: its number (from 2), or 0 when there is none.
int RefusedRequestField(std::string_view line, const AdapterCommand& command);
// The command's failure reply WORD|0|.
std::string FailureReply(const AdapterCommand& command);

// Field 1 of a line: its command word (the whole line when it holds no bar).
std::string_view LineWord(std::string_view line);
// Whether two command words are the same, letter case aside (replies are judged as the clients
// judge refusals, upper-cased).
bool SameWord(std::string_view a, std::string_view b);
// The command of that word; null when the protocol has none.
const AdapterCommand* FindAdapterCommand(std::string_view word);
// Whether line is a reply of the command in its form, or its failure reply WORD|0|.
bool ReplyFits(std::string_view line, const AdapterCommand& command);

}  // namespace vqz
