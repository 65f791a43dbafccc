#include "compiler/Lex.h"

#include "compiler/CompileErrors.h"

namespace vqz {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// The single-character tokens of the start state.
int SingleCharKind(char c) {
    switch (c) {
    case '(': return tkLParen;
    case ')': return tkRParen;
    case '{': return tkLBrace;
    case '}': return tkRBrace;
    case '+': return tkPlus;
    case '-': return tkMinus;
    case '*': return tkStar;
    case '/': return tkSlash;
    case ';': return tkSemicolon;
    case ':': return tkColon;
    case ',': return tkComma;
    default: return -1;
    }
}

}  // namespace

CLex::CLex(const std::string& fileName, const ISourceProvider& sources, IErrorSink& errors)
    : errors_(errors), preProcessor_(fileName, sources, errors) {
    preProcessor_.Process();
}

char CLex::GetChar() {
    ++position_;
    if (position_ >= static_cast<int32_t>(preProcessor_.Output().size())) {
        position_ = static_cast<int32_t>(preProcessor_.Output().size());
        more_ = false;
        return ' ';
    }
    return preProcessor_.Output()[position_].character;
}

const CPrepare& CLex::CurrentRecord() const {
    static const std::string noFile;
    static const CPrepare none{&noFile, 0, 0, ' '};
    const auto& records = preProcessor_.Output();
    if (records.empty()) return none;
    const auto last = static_cast<int32_t>(records.size()) - 1;
    return records[position_ < 0 ? 0 : position_ > last ? last : position_];
}

CToken CLex::MakeToken(uint8_t kind, std::string text) const {
    const CPrepare& record = CurrentRecord();
    return CToken(kind, std::move(text), record.File(), record.line + 1, record.column);
}

std::optional<CToken> CLex::GetToken() {
    try {
        return ReadToken();
    } catch (const EIllegalErr& error) {
        const CPrepare& record = CurrentRecord();
        ReportCaught(errors_, record.File(), record.line + 1, record.column, error,
                     std::string(" '") + error.Character() + "'");
        return MakeToken(tkSkip, {});
    }
}

std::optional<CToken> CLex::ReadToken() {
    state_ = stStart;
    std::string text;
    while (more_) {
        const char c = GetChar();
        switch (state_) {
        case stStart:
            if (c == '$') {
                state_ = stVariable;
                text = c;
            } else if (IsDigit(c)) {
                state_ = stNumber;
                text = c;
            } else if (IsLetter(c) || c == '_') {
                state_ = stWord;
                text = c;
            } else if (c == '"') {
                state_ = stString;
            } else if (c == '=') {
                state_ = stAssign;
            } else if (c == '!') {
                state_ = stNot;
            } else if (c == '>') {
                state_ = stGreater;
            } else if (c == '<') {
                state_ = stLess;
            } else if (c == '&') {
                state_ = stAnd;
            } else if (c == '|') {
                state_ = stOr;
            } else if (const int kind = SingleCharKind(c); kind >= 0) {
                return MakeToken(static_cast<uint8_t>(kind), {});
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                throw EIllegalErr(c);
            }
            break;
        case stVariable:
        case stNumber:
        case stWord:
            if (state_ == stNumber ? IsDigit(c) : IsNameChar(c)) {
                text += c;
                break;
            }
            UngetChar();
            if (state_ == stVariable) return MakeToken(tkVariable, text);
            if (state_ == stNumber) return MakeToken(tkNumber, text);
            if (const Keyword* keyword = FindKeyword(text)) return MakeToken(keyword->kind, keyword->text);
            return MakeToken(tkIdent, text);
        case stString:
            if (c == '"') return MakeToken(tkString, text);
            if (c == '\0') {
                // A NUL would cut the constant short in the core: report it and read on, so the
                // closing quote still ends this string.
                const CPrepare& record = CurrentRecord();
                ReportCaught(errors_, record.File(), record.line + 1, record.column, EIllegalErr(c),
                             std::string(" '") + c + "'");
                break;
            }
            text += c;
            break;
        case stAssign:
        case stNot:
        case stGreater:
        case stLess: {
            static constexpr uint8_t kSingle[] = {0, 0, 0, 0, 0, 0, tkNot, tkGreater, tkLess, tkAssign};
            static constexpr uint8_t kDouble[] = {0, 0, 0, 0, 0, 0, tkNotEqual, tkGreaterEqual, tkLessEqual, tkEqual};
            if (c == '=') return MakeToken(kDouble[state_], {});
            UngetChar();
            return MakeToken(kSingle[state_], {});
        }
        case stAnd:
        case stOr:
            if (c == (state_ == stAnd ? '&' : '|')) return MakeToken(state_ == stAnd ? tkAnd : tkOr, {});
            throw EIllegalErr(c);
        default:
            ReportCompileError(errors_, CurrentRecord().File(), CurrentRecord().line + 1,
                               CurrentRecord().column, "CLex :: GetToken() Unexpected state", "");
            CompileErrorFlag = 1;
            return MakeToken(tkSkip, {});
        }
    }
    return std::nullopt;
}

}  // namespace vqz
