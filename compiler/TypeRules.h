#pragma once
// The type rules of the binary operators, of assignment and of return.
#include <optional>
#include <string>

#include "compiler/Token.h"

namespace vqz {

// The result type of applying op to the operand types left and right: "int" or "string", or
// none for a return. Throws EConvertErr for any other combination and any other token.
std::optional<std::string> ApplyTypeRule(const std::string& right, const CToken& op, const std::string& left);

bool IsComparisonOperator(uint8_t kind);      // < > == != <= >=
bool IsAdditiveOperator(uint8_t kind);        // + - ||
bool IsMultiplicativeOperator(uint8_t kind);  // * / &&

}  // namespace vqz
