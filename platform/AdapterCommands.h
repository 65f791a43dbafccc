#pragma once
// The adapter protocol's commands as both ends know them: each command's word, in the order in
// which the service compares them, and what its reply carries after the word. The service's
// dispatch table is checked against this one when it is compiled, and the two window programs
// take a line as the reply to a request only when it names the request's command and fits its
// form here, so a command is described once.
#include <array>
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

struct AdapterCommand {
    std::string_view word;
    ReplyForm reply;
    int fields = 1;  // the values of a Fields reply
};

inline constexpr std::array<AdapterCommand, 18> kAdapterCommands{{
    {"SRV_CONNECT", ReplyForm::Status},
    {"SRV_DISCONNECT", ReplyForm::Status},
    {"CHECK_SRV", ReplyForm::Status},
    {"CONNECT_DB", ReplyForm::Status},
    {"INS_SESSION", ReplyForm::Status},
    {"INS_EVENT", ReplyForm::Status},
    {"GET_SESS_INFO", ReplyForm::Payload},
    {"DELETE_ALL_SESSION", ReplyForm::Status},
    {"DELETE_SESSION", ReplyForm::Status},
    {"GET_ALL_SESSIONS", ReplyForm::Payload},
    {"GET_QUERY_SESSIONS", ReplyForm::Payload},
    {"GET_OPTIONS", ReplyForm::Fields, 4},  // modem, COM port, wave folder, temporary folder
    {"SET_OPTIONS", ReplyForm::Status},
    {"DISCONNECT_DB", ReplyForm::Status},
    {"GET_DLL_INFO", ReplyForm::Payload},
    {"GET_BASE_PLUGINS", ReplyForm::List},
    {"SET_ADAPTER", ReplyForm::Status},
    {"GET_ADAPTER", ReplyForm::Fields, 3},  // plug-in name, database address, database port
}};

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
