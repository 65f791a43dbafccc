/*
 * Plain byte constants for some token kinds; each value equals the TokenKind enumerator of the
 * same meaning in Token.h.
 */
#pragma once
// PROVISIONAL until the lexer's token kinds land.
#include <cstdint>
namespace vqz::TokenKind {
inline constexpr std::uint8_t Number = 0, String = 2, Variable = 3, Plus = 8, Minus = 9, Star = 10, Slash = 11,
    And = 12, Or = 13, Equal = 15, NotEqual = 16, Less = 17, Greater = 18, GreaterEqual = 19, LessEqual = 20,
    Assign = 21, Identifier = 22, If = 26, Jump = 27, Return = 31;
}
