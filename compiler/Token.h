#pragma once
// Tokens: the vocabulary shared by the preprocessor, the lexer, the parser, the emitter and the
// IDE's highlighter word list.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vqz {

// The token kinds. The numbers are fixed: the lexer tests print them.
enum class TokenKind : std::uint8_t {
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
    tkType = 32,        // int, string, bool, void (text: the keyword, type: its value type)
    tkDirective = 33,   // preprocessor only: a directive name
    tkDirectiveArg = 34,  // preprocessor only: a directive argument
    tkSkip = 35,        // stands where a fault was reported; the parser passes over it
};
using enum TokenKind;

// The value types of variables, parameters, results and expression operands. A declaration
// that the parser reaches right after a fault takes the text of the token at the fault as its
// type; each such text has a number of its own from kFirstWordType on, and matches only itself.
enum class ValueType : std::uint16_t { Int, String, Bool, Void };
inline constexpr std::uint16_t kFirstWordType = 4;

// "int", "string", "bool", "void"; empty for the numbered word types.
std::string_view TypeName(ValueType type);
// The value type a type keyword names, or none.
std::optional<ValueType> TypeOfKeyword(std::string_view word);

// The file name of a token or record that has none.
const std::string& NoFileName();

// A token of the source. Its text and file name are views into what the compilation's lexer
// keeps (the preprocessed text, the file names), so a token is cheap to copy and must not
// outlive the lexer that made it.
class CToken {
public:
    // A token without a place.
    CToken(TokenKind kind, std::string_view text) : kind(kind), text(text) {}
    // file, line (from 1) and column of its last character.
    CToken(TokenKind kind, std::string_view text, const std::string* file, std::int32_t line, std::int32_t column)
        : kind(kind), text(text), line(line), column(column), file_(file) {}

    const std::string& File() const { return file_ ? *file_ : NoFileName(); }
    const std::string* FilePointer() const { return file_; }

    TokenKind kind;
    ValueType type = ValueType::Void;  // the value type a tkType token names
    std::string_view text;
    std::int32_t line = 0;
    std::int32_t column = 0;

private:
    const std::string* file_ = nullptr;  // shared by every token of that file
};

// The keywords, matched exactly (case included), with the token each one makes.
struct Keyword {
    const char* word;
    TokenKind kind;
    const char* text;
    ValueType type;  // for the type keywords
};
inline constexpr std::array<Keyword, 11> kKeywords{{
    {"if", tkIf, "", ValueType::Void},
    {"else", tkElse, "", ValueType::Void},
    {"label", tkLabel, "", ValueType::Void},
    {"goto", tkGoto, "", ValueType::Void},
    {"return", tkReturn, "", ValueType::Void},
    {"true", tkNumber, "0", ValueType::Void},
    {"false", tkNumber, "1", ValueType::Void},
    {"int", tkType, "int", ValueType::Int},
    {"string", tkType, "string", ValueType::String},
    {"bool", tkType, "bool", ValueType::Bool},
    {"void", tkType, "void", ValueType::Void},
}};

// The keyword of that spelling, or null for an identifier.
const Keyword* FindKeyword(std::string_view word);

}  // namespace vqz
