// The statements of a block and local declarations.
#include "compiler/CompileErrors.h"
#include "compiler/Syntax.h"

namespace vqz {

// Returns true when the statement must be followed by ";". A fault makes the current token a
// skip token and returns true, so that the block goes on after the next ";" or "}".
bool CSyntax::Statement() {
    try {
        // What an earlier statement left on the type stack is never read again.
        types_.Clear();
        switch (current_->kind) {
        case tkVariable:
            Assignment();
            return true;
        case tkIf:
            If();
            return false;
        case tkLabel:
            Label();
            return false;
        case tkGoto:
            Goto();
            return true;
        case tkType:
            LocalDeclaration();
            return true;
        case tkIdent:
            Call(false);
            return true;
        case tkReturn:
            Return();
            return true;
        default:
            throw ESyntaxErr();
        }
    } catch (const ELimitErr&) {
        throw;
    } catch (const std::exception& error) {
        ReportAndSkip(error);
        return true;
    }
}

void CSyntax::Assignment() {
    types_.PushType(emitter_.Emit(*current_).type.value_or(ValueType::Void));
    NextToken();
    Expect(tkAssign);
    Operation(&CSyntax::Comparison);
}

void CSyntax::If() {
    NextToken();
    Expect(tkLParen);
    NextToken();
    Comparison();
    const std::int32_t jumpIfFalse = emitter_.EmitJumpIfFalse();
    TypeEntry condition;
    types_.PopOperand(condition);  // any type is a condition
    Expect(tkRParen);
    NextToken();
    const auto branch = [this] {
        areas_.Enter();
        Block();
        areas_.Leave();
    };
    const auto requireMore = [this] {
        if (current_) return;
        current_ = previous_;
        throw EMissingErr('}');
    };
    branch();
    const std::int32_t jump = emitter_.EmitJump();
    const std::int32_t elsePosition = emitter_.Length();
    requireMore();
    if (At(tkElse)) {
        NextToken();
        branch();
        requireMore();
    }
    emitter_.Patch(jumpIfFalse, elsePosition);
    emitter_.Patch(jump, emitter_.Length());
}

void CSyntax::Label() {
    NextToken();
    if (!At(tkIdent)) throw ELabelErr();
    const std::string name(current_->text);
    const std::int32_t position = emitter_.Length();
    if (!labels_.try_emplace(name, position).second) throw ERedefineLabel();
    if (const auto pending = pendingGotos_.find(name); pending != pendingGotos_.end()) {
        for (const std::int32_t operand : pending->second) emitter_.Patch(operand, position);
        pendingGotos_.erase(pending);
    }
    NextToken();
    if (!At(tkColon)) throw ELabelErr();
    NextToken();
}

void CSyntax::Goto() {
    NextToken();
    if (!At(tkIdent)) throw EGotoErr();
    std::string name(current_->text);
    const std::int32_t operand = emitter_.EmitJump();
    if (const auto label = labels_.find(name); label != labels_.end())
        emitter_.Patch(operand, label->second);
    else
        pendingGotos_[std::move(name)].push_back(operand);
    NextToken();
    Expect(tkSemicolon);  // left for the block
}

void CSyntax::Return() {
    types_.PushType(currentFunction_ ? currentFunction_->ResultType() : ValueType::Void);
    types_.PushOperator(*current_);
    NextToken();
    if (At(tkSemicolon))
        types_.PushType(ValueType::Void);
    else
        Comparison();
    Expect(tkSemicolon);  // left for the block
    Reduce();
    areas_.Current().SetReturned();
}

// A fault makes the current token a skip token and ends the declaration.
void CSyntax::LocalDeclaration() {
    try {
        const ValueType type = current_->type;
        for (;;) {
            NextToken();
            if (!At(tkVariable)) throw ESyntaxErr();
            if (data_.Declare(current_->text, type) < 0) throw ESyntaxErr();
            NextToken();
            if (At(tkSemicolon)) return;  // left for the block
            if (!At(tkComma)) throw ESyntaxErr();
        }
    } catch (const ELimitErr&) {
        throw;
    } catch (const std::exception& error) {
        ReportAndSkip(error);
    }
}

}  // namespace vqz
