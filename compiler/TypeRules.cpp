#include "compiler/TypeRules.h"

#include "compiler/CompileErrors.h"

namespace vqz {

bool IsComparisonOperator(uint8_t kind) {
    return kind == tkLess || kind == tkGreater || kind == tkEqual || kind == tkNotEqual ||
           kind == tkLessEqual || kind == tkGreaterEqual;
}

bool IsAdditiveOperator(uint8_t kind) { return kind == tkPlus || kind == tkMinus || kind == tkOr; }

bool IsMultiplicativeOperator(uint8_t kind) { return kind == tkStar || kind == tkSlash || kind == tkAnd; }

std::optional<std::string> ApplyTypeRule(const std::string& right, const CToken& op, const std::string& left) {
    const bool ints = left == "int" && right == "int";
    const bool strings = left == "string" && right == "string";
    if (IsAdditiveOperator(op.kind) || IsMultiplicativeOperator(op.kind)) {
        if (ints) return "int";
    } else if (IsComparisonOperator(op.kind)) {
        if (ints || strings) return "int";
    } else if (op.kind == tkAssign) {
        if (ints || strings) return left;
    } else if (op.kind == tkReturn) {
        if (left == right) return std::nullopt;
    }
    throw EConvertErr();
}

}  // namespace vqz
