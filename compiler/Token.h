#pragma once
// Tokens: the vocabulary shared by the preprocessor, the lexer, the parser, the emitter and the
// IDE's highlighter word list.
#include <array>
#include <cstdint>
#include <string>

namespace vqz {

// The token kinds. The numbers are fixed: the parser, the emitter and the tables switch on them.
enum TokenKind : uint8_t {
    tkNumber = 0,       // digits; also "true" (text "0") and "false" (text "1")
    tkUnused = 1,       // made by no part of the compiler
    tkString = 2,       // text between the double quotes
    tkVariable = 3,     // "$" and the name
    tkLParen = 4,       // (
    tkRParen = 5,       // )
    tkLBrace = 6,       // {
    tkRBrace = 7,       // }
    tkPlus = 8,         // +
    tkMinus = 9,        // -
    tkStar = 10,        // *
    tkSlash = 11,       // /
    tkAnd = 12,         // &&
    tkOr = 13,          // ||
    tkNot = 14,         // !
    tkEqual = 15,       // ==
    tkNotEqual = 16,    // !=
    tkLess = 17,        // <
    tkGreater = 18,     // >
    tkGreaterEqual = 19,  // >=
    tkLessEqual = 20,   // <=
    tkAssign = 21,      // =
    tkIdent = 22,       // identifier that is no keyword
    tkSemicolon = 23,   // ;
    tkComma = 24,       // ,
    tkColon = 25,       // :
    tkIf = 26,          // if
    tkJump = 27,        // made by the parser only: an unconditional jump
    tkElse = 28,        // else
    tkLabel = 29,       // label
    tkGoto = 30,        // goto
    tkReturn = 31,      // return
    tkType = 32,        // int, string, bool, void (text: the keyword)
    tkDirective = 33,   // preprocessor only: a directive name
    tkDirectiveArg = 34,  // preprocessor only: a directive argument
    tkSkip = 35,        // stands where a fault was reported; the parser passes over it
};

class CToken {
public:
    // A token without a place: the preprocessor's directive tokens, the parser's own tokens.
    CToken(uint8_t kind, std::string text) : kind(kind), text(std::move(text)) {}
    // A token of the source: file, line (from 1) and column of its last character.
    CToken(uint8_t kind, std::string text, std::string file, int32_t line, int32_t column)
        : kind(kind), text(std::move(text)), file(std::move(file)), line(line), column(column) {}

    uint8_t kind;
    std::string text;
    std::string file;
    int32_t line = 0;
    int32_t column = 0;
};

// The keywords, matched exactly (case included), with the token each one makes.
struct Keyword {
    const char* word;
    uint8_t kind;
    const char* text;
};
inline constexpr std::array<Keyword, 11> kKeywords{{
    {"if", tkIf, ""},
    {"else", tkElse, ""},
    {"label", tkLabel, ""},
    {"goto", tkGoto, ""},
    {"return", tkReturn, ""},
    {"true", tkNumber, "0"},
    {"false", tkNumber, "1"},
    {"int", tkType, "int"},
    {"string", tkType, "string"},
    {"bool", tkType, "bool"},
    {"void", tkType, "void"},
}};

// The keyword of that spelling, or null for an identifier.
const Keyword* FindKeyword(const std::string& word);

}  // namespace vqz
