/*
 * Classifies operator tokens and applies an operator's type rule to its two operand types,
 * throwing EConvertErr where no rule allows the pair.
 */
#include "compiler/TypeRules.h"

#include "compiler/CompileErrors.h"

namespace vqz {

bool IsComparisonOperator(TokenKind kind) {
    return kind == tkLess || kind == tkGreater || kind == tkEqual || kind == tkNotEqual ||
           kind == tkLessEqual || kind == tkGreaterEqual;
}

bool IsAdditiveOperator(TokenKind kind) { return kind == tkPlus || kind == tkMinus || kind == tkOr; }

bool IsMultiplicativeOperator(TokenKind kind) { return kind == tkStar || kind == tkSlash || kind == tkAnd; }

std::optional<ValueType> ApplyTypeRule(ValueType right, TokenKind op, ValueType left) {
    const bool ints = left == ValueType::Int && right == ValueType::Int;
    const bool strings = left == ValueType::String && right == ValueType::String;
    // The arithmetic and logic operators accept two ints only; int && bool, for one, throws.
    if (IsAdditiveOperator(op) || IsMultiplicativeOperator(op)) {
        if (ints) return ValueType::Int;
    } else if (IsComparisonOperator(op)) {
        // A comparison yields int for two ints or two strings; mixed, bool or void operands throw.
        if (ints || strings) return ValueType::Int;
    } else if (op == tkAssign) {
        // Assignment needs both types int or both string, and yields left.
        if (ints || strings) return left;
    } else if (op == tkReturn) {
        // Return accepts any pair of equal types, void included, and yields none.
        if (left == right) return std::nullopt;
    }
    throw EConvertErr();
}

}  // namespace vqz
