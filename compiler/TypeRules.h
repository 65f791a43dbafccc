#pragma once
// The type rules of the binary operators, of assignment and of return.
#include <optional>

#include "compiler/Token.h"

namespace vqz {

// The result type of applying op to the operand types left and right: int, or left for an
// assignment, or none for a return. Throws EConvertErr for any other combination and any other
// operator.
std::optional<ValueType> ApplyTypeRule(ValueType right, TokenKind op, ValueType left);

bool IsComparisonOperator(TokenKind kind);      // < > == != <= >=
bool IsAdditiveOperator(TokenKind kind);        // + - ||
bool IsMultiplicativeOperator(TokenKind kind);  // * / &&

}  // namespace vqz
