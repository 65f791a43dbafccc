#include "compiler/Lex.h"

#include <array>

#include "compiler/CompileErrors.h"

namespace vqz {
namespace {

enum CharClass : uint8_t { kOther = 0, kLetter = 1, kDigit = 2, kUnderscore = 4 };

constexpr std::array<uint8_t, 256> MakeCharClasses() {
    std::array<uint8_t, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kLetter;
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = kLetter;
    for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
    classes['_'] = kUnderscore;
    return classes;
}
constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

uint8_t ClassOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }
bool IsLetter(char c) { return ClassOf(c) == kLetter; }
bool IsDigit(char c) { return ClassOf(c) == kDigit; }
bool IsNameChar(char c) { return ClassOf(c) != kOther; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The single-character tokens of the start state.
std::optional<TokenKind> SingleCharKind(char c) {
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
    default: return std::nullopt;
    }
}

}  // namespace

CLex::CLex(const std::string& fileName, const ISourceProvider& sources, ErrorReporter& errors)
    : errors_(errors), preProcessor_(fileName, sources, errors) {
    preProcessor_.Process();
    data_ = preProcessor_.Output().data();
    size_ = static_cast<int32_t>(preProcessor_.Output().size());
}

CPrepare CLex::CurrentRecord() {
    const PreprocessedText& records = preProcessor_.Output();
    if (records.empty()) return {&NoFileName(), 0, 0, ' '};
    const int32_t last = size_ - 1;
    const int32_t index = position_ < 0 ? 0 : position_ > last ? last : position_;
    if (!span_.Holds(index)) span_ = records.SpanAt(static_cast<std::size_t>(index), runHint_);
    return span_.At(index, data_[index]);
}

CToken CLex::MakeToken(TokenKind kind, std::string_view text) {
    // The common case inline: the position lies in the run of the last token.
    if (position_ >= 0 && position_ < size_ && span_.Holds(position_))
        return CToken(kind, text, span_.file, span_.line + 1, span_.macro ? 0 : span_.column + (position_ - span_.start));
    const CPrepare record = CurrentRecord();
    return CToken(kind, text, record.file, record.line + 1, record.column);
}

// An illegal character at the current position: one row that shows it.
void CLex::ReportIllegal(char c) {
    const CPrepare record = CurrentRecord();
    errors_.Report(record.File(), record.line + 1, record.column, EIllegalErr(c), std::string(" '") + c + "'");
}

std::optional<CToken> CLex::GetToken() { return ReadToken(); }

std::optional<CToken> CLex::ReadToken() {
    State state = State::Start;
    int32_t start = 0;      // the first character of a name, a number or a string's text
    std::string cutString;  // a string's text so far once a NUL was left out of it
    bool cut = false;
    // An operator that becomes another with a following "=".
    const auto withEqual = [this](char c, TokenKind single, TokenKind doubled) {
        if (c == '=') return MakeToken(doubled);
        UngetChar();
        return MakeToken(single);
    };
    while (more_) {
        char c = GetChar();
        switch (state) {
        case State::Start:
            while (IsBlank(c) && more_) c = GetChar();
            if (!more_) break;
            if (c == '$') {
                state = State::Variable;
                start = position_;
            } else if (IsDigit(c)) {
                state = State::Number;
                start = position_;
            } else if (IsLetter(c) || c == '_') {
                state = State::Word;
                start = position_;
            } else if (c == '"') {
                state = State::String;
                start = position_ + 1;
            } else if (c == '=') {
                state = State::Assign;
            } else if (c == '!') {
                state = State::Not;
            } else if (c == '>') {
                state = State::Greater;
            } else if (c == '<') {
                state = State::Less;
            } else if (c == '&') {
                state = State::And;
            } else if (c == '|') {
                state = State::Or;
            } else if (const auto kind = SingleCharKind(c)) {
                return MakeToken(*kind);
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                ReportIllegal(c);
                return MakeToken(tkSkip);
            }
            break;
        case State::Variable:
        case State::Number:
        case State::Word: {
            // The rest of the name or number at once; the end of the text ends it as a blank would.
            const bool number = state == State::Number;
            while (number ? IsDigit(c) : IsNameChar(c)) c = GetChar();
            UngetChar();
            const std::string_view word(data_ + start, static_cast<std::size_t>(position_ + 1 - start));
            if (state == State::Variable) return MakeToken(tkVariable, word);
            if (state == State::Number) return MakeToken(tkNumber, word);
            if (const Keyword* keyword = FindKeyword(word)) {
                CToken token = MakeToken(keyword->kind, keyword->text);
                token.type = keyword->type;
                return token;
            }
            return MakeToken(tkIdent, word);
        }
        case State::String:
            if (c == '"') {
                const std::string_view rest(data_ + start, static_cast<std::size_t>(position_ - start));
                if (!cut) return MakeToken(tkString, rest);
                cutString += rest;
                return MakeToken(tkString, cutStrings_.emplace_back(std::move(cutString)));
            }
            if (c == '\0') {
                // A NUL would cut the constant short in the core: report it and read on, so the
                // closing quote still ends this string.
                ReportIllegal(c);
                cutString.append(data_ + start, static_cast<std::size_t>(position_ - start));
                start = position_ + 1;
                cut = true;
            }
            break;
        case State::Assign: return withEqual(c, tkAssign, tkEqual);
        case State::Not: return withEqual(c, tkNot, tkNotEqual);
        case State::Greater: return withEqual(c, tkGreater, tkGreaterEqual);
        case State::Less: return withEqual(c, tkLess, tkLessEqual);
        case State::And:
        case State::Or:
            if (c == (state == State::And ? '&' : '|')) return MakeToken(state == State::And ? tkAnd : tkOr);
            ReportIllegal(c);
            return MakeToken(tkSkip);
        }
    }
    return std::nullopt;
}

}  // namespace vqz
