#include "platform/AdapterCommands.h"

#include <algorithm>

#include "platform/LineFields.h"

namespace vqz {
namespace {

constexpr char kBar = '|';

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view LineWord(std::string_view line) { return line.substr(0, line.find(kBar)); }

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

const AdapterCommand* FindAdapterCommand(std::string_view word) {
    for (const AdapterCommand& command : kAdapterCommands)
        if (SameWord(command.word, word)) return &command;
    return nullptr;
}

const char* RequestFieldRefusal(std::string_view value) {
    for (const char c : value) {
        if (c == '\0') return "holds a NUL byte";
        if (c == kBar || c == '\r' || c == '\n') return "holds a bar or a line break";
    }
    return nullptr;
}

int RefusedRequestField(std::string_view line, const AdapterCommand& command) {
    for (int n = 2; n < 2 + static_cast<int>(command.request.size()); ++n) {
        const FieldSpan field = FindField(line, n, kBar);
        if (field.start < 0) break;
        if (line.substr(static_cast<std::size_t>(field.start), static_cast<std::size_t>(field.length)).find('\0') !=
            std::string_view::npos)
            return n;
    }
    return 0;
}

std::string FailureReply(const AdapterCommand& command) { return std::string(command.word) + "|0|"; }

bool ReplyFits(std::string_view line, const AdapterCommand& command) {
    const std::size_t bar = line.find(kBar);
    if (bar == std::string_view::npos || !SameWord(line.substr(0, bar), command.word)) return false;
    const std::string_view rest = line.substr(bar + 1);  // the values, each closed by a bar
    if (rest == "0|") return true;                        // the failure reply
    switch (command.reply) {
    case ReplyForm::Status: return rest.size() > 1 && rest.back() == kBar && IsNumber(rest.substr(0, rest.size() - 1));
    case ReplyForm::Payload:
    case ReplyForm::List: return true;
    case ReplyForm::Fields:
        return !rest.empty() && rest.back() == kBar && std::count(rest.begin(), rest.end(), kBar) == command.fields;
    }
    return false;
}

}  // namespace vqz
