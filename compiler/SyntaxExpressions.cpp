// Expressions, calls and the type checks that run alongside them.
#include "compiler/CompileErrors.h"
#include "compiler/Syntax.h"
#include "compiler/TypeRules.h"

namespace vqz {

// expression: additive [comparison-operator additive]; leaves one type on the type stack.
void CSyntax::Comparison() {
    const ExpressionLevel level(expressionNesting_);
    Additive();
    if (current_ && IsComparisonOperator(current_->kind)) Operation(&CSyntax::Additive);
}

void CSyntax::Additive() {
    Multiplicative();
    while (current_ && IsAdditiveOperator(current_->kind)) Operation(&CSyntax::Multiplicative);
}

void CSyntax::Multiplicative() {
    Factor();
    while (current_ && IsMultiplicativeOperator(current_->kind)) Operation(&CSyntax::Factor);
}

// A fault makes the current token a skip token; the factor then leaves no type of its own.
void CSyntax::Factor() {
    const std::size_t base = types_.Size();
    try {
        if (!current_) throw ESyntaxErr();
        switch (current_->kind) {
        case tkVariable:
        case tkNumber:
        case tkString:
            types_.PushType(emitter_.Emit(*current_).type.value_or(ValueType::Void));
            NextToken();
            break;
        case tkLParen:
            NextToken();
            Comparison();
            Expect(tkRParen);
            NextToken();
            break;
        case tkIdent:
            Call(true);
            break;
        default:
            throw ESyntaxErr();
        }
    } catch (const ELimitErr&) {
        throw;
    } catch (const std::exception& error) {
        ReportAndSkip(error);
        types_.Truncate(base);
    }
}

const CFunc& CSyntax::FindCallee(std::string_view name) const {
    const CFunc* callee = FindFunc(builtins_, name);
    if (!callee) callee = FindFunc(userFuncs_, name);
    if (!callee) throw EUndefFuncErr();
    return *callee;
}

// A call: as a statement the callee must be void, in an expression it must not be.
void CSyntax::Call(bool inExpression) {
    const CFunc& callee = FindCallee(current_->text);
    if (inExpression && callee.IsVoid()) throw EReturnVoidErr();
    if (!inExpression && !callee.IsVoid()) throw EReturnNotVoidErr();
    NextToken();
    Expect(tkLParen);
    NextToken();
    const std::size_t base = types_.Size();
    Arguments(callee);
    CheckArguments(callee, base);
    if (FindFunc(builtins_, callee.Name()) == &callee)
        emitter_.EmitBuiltinCall(callee);
    else if (inExpression)
        emitter_.EmitCallInExpression(callee);
    else
        emitter_.EmitCallStatement(callee);
    Expect(tkRParen);
    NextToken();
}

// One expression per parameter, separated by ",".
void CSyntax::Arguments(const CFunc& callee) {
    const std::int32_t count = callee.ParameterCount();
    for (std::int32_t i = 0; i < count; ++i) {
        Comparison();
        const bool last = i == count - 1;
        if (!At(tkComma)) {
            if (!last) throw EFewArgErr();
        } else {
            if (last) throw EManyArgErr();
            NextToken();
        }
    }
}

// Checks and pops one argument type per parameter, last first, then pushes the result type.
// Arguments that left no type (an earlier fault) skip the check without a further report.
void CSyntax::CheckArguments(const CFunc& callee, std::size_t base) {
    const auto& parameters = callee.ParameterTypes();
    if (types_.Size() != base + parameters.size()) {
        types_.Truncate(base);
        return;
    }
    try {
        for (const ValueType parameter : parameters) {
            const TypeEntry* argument = types_.TopType();
            if (!argument) {
                types_.Truncate(base);
                return;
            }
            if (argument->type != parameter) throw EBadArgErr();
            TypeEntry popped;
            types_.PopOperand(popped);
        }
        types_.PushType(callee.ResultType());
    } catch (const ELimitErr&) {
        throw;
    } catch (const std::exception& error) {
        ReportAndSkip(error);
        types_.Truncate(base);
    }
}

// The current token is a binary operator whose left operand is on the type stack: reads the
// right operand with rightOperand, then reduces the three.
void CSyntax::Operation(void (CSyntax::*rightOperand)()) {
    types_.PushOperator(*current_);
    NextToken();
    (this->*rightOperand)();
    Reduce();
}

// Replaces the right operand, the operator and the left operand by the rule's result and
// emits the operator. Entries that are not what the rule expects (left by an earlier fault)
// skip the check silently.
void CSyntax::Reduce() {
    TypeEntry right, left, op;
    const bool hasRight = types_.PopOperand(right);
    if (!types_.PopOperator(op)) {
        types_.Push(TypeEntry::None());
        return;
    }
    const bool hasLeft = types_.PopOperand(left);
    if (hasRight && hasLeft && right.IsType() && left.IsType())
        types_.Push(CheckTypes(right.type, op.op, left.type));
    else
        types_.Push(TypeEntry::None());
    emitter_.Emit(op.op, {}, op.File());
}

TypeEntry CSyntax::CheckTypes(ValueType right, TokenKind op, ValueType left) {
    try {
        const auto result = ApplyTypeRule(right, op, left);
        return result ? TypeEntry::OfType(*result) : TypeEntry::None();
    } catch (const ELimitErr&) {
        throw;
    } catch (const std::exception& error) {
        ReportAndSkip(error);
        return TypeEntry::None();
    }
}

}  // namespace vqz
