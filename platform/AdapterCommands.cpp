/*
 * Implements the protocol helpers for lines made of fields separated by bars, where field 1 is the
 * command word. Words and replies are compared with only ASCII letter case ignored. Replies are
 * built as the word followed by values, each closed by a bar. A received line is checked against
 * its command's ReplyForm from kAdapterCommands.
 */
#include "platform/AdapterCommands.h"

#include <algorithm>

namespace vqz {
namespace {

constexpr char kBar = '|';

// Only ASCII a to z are raised; every other byte, including bytes from 0x80 up, is compared
// unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsNumber(std::string_view text) {
    // At most one leading sign, then at least one digit; "", "-" and "+" fail, and the value's
    // size is never checked.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// When there is no bar, find gives npos and substr returns the whole line.
std::string_view LineWord(std::string_view line) { return line.substr(0, line.find(kBar)); }

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

const AdapterCommand* FindAdapterCommand(std::string_view word) {
    // The first match in table order wins.
    for (const AdapterCommand& command : kAdapterCommands)
        if (SameWord(command.word, word)) return &command;
    return nullptr;
}

std::string_view RefusedCharacterName(char32_t c) {
    switch (c) {
    case U'\0': return "a NUL byte";
    case U'|': return "a bar";
    case U'\r': return "a CR";
    case U'\n': return "an LF";
    default: return "no refused character";
    }
}

// The word itself is never checked. Fields are counted from 2 after the first bar; for example
// "X|ab|c\r" gives field 3 with a CR. Bytes are read as unsigned char, so bytes from 0x80 up pass
// FieldMayHold.
std::optional<RefusedField> FirstRefusedField(std::string_view line) {
    const std::size_t word = line.find(kBar);
    if (word == std::string_view::npos) return std::nullopt;
    int number = 2;
    for (std::size_t i = word + 1; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == kBar)
            ++number;
        else if (!FieldMayHold(c))
            return RefusedField{number, c};
    }
    return std::nullopt;
}

std::string StatusReply(const AdapterCommand& command, long long status) {
    // For example, status 1 for CHECK_SRV gives "CHECK_SRV|1|".
    return std::string(command.word) + kBar + std::to_string(status) + kBar;
}

std::string PayloadReply(const AdapterCommand& command, std::string_view text) {
    std::string reply(command.word);
    reply += kBar;
    reply += text;
    reply += kBar;
    return reply;
}

std::string FailureReply(const AdapterCommand& command) { return StatusReply(command, 0); }

bool ReplyFits(std::string_view line, const AdapterCommand& command) {
    const std::size_t bar = line.find(kBar);
    if (bar == std::string_view::npos || !SameWord(line.substr(0, bar), command.word)) return false;
    const std::string_view rest = line.substr(bar + 1);  // the values, each closed by a bar
    // "0|" fits every form, including Payload and Fields.
    if (rest == "0|") return true;                        // the failure reply
    switch (command.reply) {
    // For example, "12|" fits, but "|" fails the size test and "1x|" fails IsNumber.
    case ReplyForm::Status: return rest.size() > 1 && rest.back() == kBar && IsNumber(rest.substr(0, rest.size() - 1));
    case ReplyForm::Payload:
    case ReplyForm::List: return true;
    case ReplyForm::Fields:
        // Counts every bar after the word; GET_ADAPTER needs three, as in "a|b|c|".
        return !rest.empty() && rest.back() == kBar && std::count(rest.begin(), rest.end(), kBar) == command.fields;
    }
    return false;
}

}  // namespace vqz
