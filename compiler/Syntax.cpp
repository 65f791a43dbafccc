#include "compiler/Syntax.h"

#include <system_error>

#include "compiler/BuiltinFunctions.h"
#include "compiler/CompileErrors.h"

namespace vqz {

static_assert(CodeAreaSize == VQZ_LIMIT_CODE_AREA);
static_assert(kMaxStringCellLength == VQZ_LIMIT_STRING);
static_assert(CPreProcessor::kMaxOutputSize == VQZ_LIMIT_PREPROCESSED);
static_assert(CSyntax::kMaxBlockNesting == VQZ_LIMIT_BLOCKS);
static_assert(CSyntax::kMaxExpressionNesting == VQZ_LIMIT_PARENTHESES);

CSyntax::CSyntax(const std::string& fileName, const ISourceProvider& sources, IErrorSink& errors,
                 IMessageTexts& texts)
    : fileName_(fileName), errors_(errors, texts), code_(std::make_unique<CodeArea>()), data_(areas_),
      emitter_(*code_, data_, errors_), builtins_(MakeBuiltinFuncs()) {
    areas_.Init();
    lex_ = std::make_unique<CLex>(fileName, sources, errors_);
}

void CSyntax::Compile() {
    // A source whose preprocessed text outgrew what the preprocessor keeps was reported
    // already; parsing what is left of it would only add rows.
    if (lex_->PreProcessor().Overflowed()) return;
    // The parser may run on a thread of its own: its rows go to the sink on this thread, in
    // their order, once it has ended.
    struct Release {
        ErrorReporter& errors;
        ~Release() { errors.ReleaseRows(); }
    } release{errors_};
    errors_.HoldRows();
    try {
        RunOnStack(kParserStackBytes, [this] {
            NextToken();
            Program();
        });
    } catch (const std::system_error& error) {
        // No thread with the stack the parser needs could be started.
        errors_.ReportText(fileName_, 1, 1, error.what(), true);
    }
}

ValueType CSyntax::DeclarationType(const CToken& token) {
    if (token.kind == tkType) return token.type;
    if (const auto keyword = TypeOfKeyword(token.text)) return *keyword;
    for (std::size_t i = 0; i < wordTypes_.size(); ++i)
        if (wordTypes_[i] == token.text) return static_cast<ValueType>(kFirstWordType + i);
    wordTypes_.emplace_back(token.text);
    return static_cast<ValueType>(kFirstWordType + wordTypes_.size() - 1);
}

std::string CSyntax::TypeText(ValueType type) const {
    const auto number = static_cast<std::size_t>(type);
    if (number >= kFirstWordType && number - kFirstWordType < wordTypes_.size())
        return wordTypes_[number - kFirstWordType];
    return std::string(TypeName(type));
}

// Skip tokens from the lexer stand where it reported a fault; they are passed over.
void CSyntax::NextToken() {
    do {
        if (current_) previous_ = std::move(current_);
        current_ = lex_->GetToken();
    } while (At(tkSkip));
}

void CSyntax::Expect(TokenKind kind) {
    if (!At(kind)) throw ESyntaxErr();
}

// Reports at the current token; once the input has ended, at the last token read, and in a
// source without tokens at the start of the main file.
void CSyntax::ReportAtCurrent(const std::exception& error) {
    const CToken* at = current_ ? &*current_ : previous_ ? &*previous_ : nullptr;
    if (at)
        errors_.Report(at->File(), at->line, at->column, error);
    else
        errors_.Report(fileName_, 1, 1, error);
}

void CSyntax::ReportAndSkip(const std::exception& error) {
    ReportAtCurrent(error);
    if (current_) current_->kind = tkSkip;
}

void CSyntax::Program() {
    while (current_) TopLevel();
    if (limitPassed_) return;
    try {
        if (!pendingGotos_.empty()) throw EUndefGotoErr();
        if (entryAddress_ == -1) throw EUndefMainErr();
    } catch (const std::exception& error) {
        errors_.Report(previous_ ? previous_->File() : fileName_, 1, 1, error);
    }
}

// A fault here ends the parsing: only the end checks of the program still run, and not even
// those after a passed limit.
void CSyntax::TopLevel() {
    try {
        if (!At(tkType) && !At(tkSkip)) throw EDeclarationErr();
        const ValueType type = DeclarationType(*current_);
        NextToken();
        if (At(tkIdent))
            FunctionDefinition(type);
        else if (At(tkVariable))
            GlobalDeclaration(type);
        // Anything else ends the declaration; the next one starts at that token.
    } catch (const std::exception& error) {
        ReportAtCurrent(error);
        current_.reset();
        limitPassed_ = dynamic_cast<const ELimitErr*>(&error) != nullptr;
    }
}

void CSyntax::FunctionDefinition(ValueType resultType) {
    const std::string name(current_->text);
    if (FindFunc(userFuncs_, name) || FindFunc(builtins_, name)) throw EDeclarationErr();
    if (name == "main") entryAddress_ = code_->Length();
    areas_.Enter();
    NextToken();
    if (!At(tkLParen)) throw EDeclarationErr();

    // A type alone as the last item ends the list and declares nothing ("void" by custom).
    std::vector<std::int32_t> cells;
    std::vector<ValueType> types;
    while (!At(tkRParen)) {
        NextToken();
        if (!At(tkType)) throw EDeclarationErr();
        const ValueType type = current_->type;
        NextToken();
        if (At(tkRParen)) break;
        if (!At(tkVariable)) throw EDeclarationErr();
        const std::int32_t cell = data_.Declare(current_->text, type);
        if (cell < 0) throw ESyntaxErr();
        cells.push_back(cell);
        types.insert(types.begin(), type);  // last parameter first
        NextToken();
        if (!At(tkComma) && !At(tkRParen)) throw EDeclarationErr();
    }

    const std::int32_t address = emitter_.EmitPrologue(cells);
    userFuncs_.push_back(std::make_unique<CFunc>(name, std::move(types), resultType, address));
    currentFunction_ = userFuncs_.back().get();
    NextToken();
    Block();

    if (!areas_.Current().Returned()) {
        if (resultType != ValueType::Void) throw EReturnNotVoidErr();
        emitter_.EmitReturn();
    }
    areas_.Leave();
}

void CSyntax::GlobalDeclaration(ValueType type) {
    for (;;) {
        if (data_.Declare(current_->text, type) < 0) throw ESyntaxErr();
        NextToken();
        if (At(tkSemicolon)) {
            NextToken();
            return;
        }
        if (!At(tkComma)) throw ESyntaxErr();
        NextToken();
        if (!At(tkVariable)) throw ESyntaxErr();
    }
}

// A fault here makes the current token a skip token; the block returns without consuming it.
void CSyntax::Block() {
    try {
        const BlockLevel level(blockNesting_);
        if (!At(tkLBrace)) throw EDeclarationErr();
        NextToken();
        for (;;) {
            if (!current_) {
                // The input ended inside the block: the fault stands at the last token.
                current_ = previous_;
                throw EMissingErr('}');
            }
            if (At(tkRBrace)) break;
            if (!Statement() || !current_) continue;
            if (At(tkSkip)) {
                // The statement failed: go on after the next ";" or "}".
                while (current_ && !At(tkSemicolon) && !At(tkRBrace)) NextToken();
                if (!current_) return;
                const bool blockEnds = At(tkRBrace);
                NextToken();
                if (blockEnds) return;
                continue;
            }
            if (!At(tkSemicolon)) throw EMissingErr(' ');
            NextToken();
        }
        NextToken();
    } catch (const ELimitErr&) {
        throw;
    } catch (const std::exception& error) {
        ReportAndSkip(error);
    }
}

}  // namespace vqz
