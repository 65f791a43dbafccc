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

// One token per call: the blanks before it are passed over, its first character decides what it
// is, and a name, number or string is then read on to its end.
std::optional<CToken> CLex::ReadToken() {
    if (!more_) return std::nullopt;
    int32_t next = position_ + 1;
    while (next < size_ && IsBlank(data_[next])) ++next;
    if (next >= size_) {
        position_ = size_;
        more_ = false;
        return std::nullopt;
    }
    position_ = next;
    const char c = data_[next];
    // An operator that becomes another with a following "=".
    const auto withEqual = [this](TokenKind single, TokenKind doubled) {
        if (GetChar() == '=') return MakeToken(doubled);
        UngetChar();
        return MakeToken(single);
    };
    switch (c) {
    case '$': return MakeToken(tkVariable, ReadWhile(position_, [](char n) { return IsNameChar(n); }));
    case '"': return ReadString();
    case '=': return withEqual(tkAssign, tkEqual);
    case '!': return withEqual(tkNot, tkNotEqual);
    case '>': return withEqual(tkGreater, tkGreaterEqual);
    case '<': return withEqual(tkLess, tkLessEqual);
    case '&':
    case '|': {
        const char second = GetChar();
        if (second == c) return MakeToken(c == '&' ? tkAnd : tkOr);
        ReportIllegal(second);
        return MakeToken(tkSkip);
    }
    default: break;
    }
    if (IsDigit(c)) return MakeToken(tkNumber, ReadWhile(position_, [](char n) { return IsDigit(n); }));
    if (IsLetter(c) || c == '_') {
        const std::string_view word = ReadWhile(position_, [](char n) { return IsNameChar(n); });
        if (const Keyword* keyword = FindKeyword(word)) {
            CToken token = MakeToken(keyword->kind, keyword->text);
            token.type = keyword->type;
            return token;
        }
        return MakeToken(tkIdent, word);
    }
    if (const auto kind = SingleCharKind(c)) return MakeToken(*kind);
    ReportIllegal(c);
    return MakeToken(tkSkip);
}

// The text between the quotes, read after the opening one. A NUL would cut the constant short
// in the core: it is reported and left out, and the closing quote still ends the string. A
// string that the end of the text cuts off makes no token.
std::optional<CToken> CLex::ReadString() {
    int32_t start = position_ + 1;
    std::string cutString;  // the text so far once a NUL was left out of it
    bool cut = false;
    for (;;) {
        const char c = GetChar();
        if (!more_) return std::nullopt;
        if (c == '"') break;
        if (c == '\0') {
            ReportIllegal(c);
            cutString.append(data_ + start, static_cast<std::size_t>(position_ - start));
            start = position_ + 1;
            cut = true;
        }
    }
    const std::string_view rest(data_ + start, static_cast<std::size_t>(position_ - start));
    if (!cut) return MakeToken(tkString, rest);
    cutString += rest;
    return MakeToken(tkString, cutStrings_.emplace_back(std::move(cutString)));
}

}  // namespace vqz
