#pragma once
// The scenario compiler proper: a one-pass recursive-descent parser that checks types as it
// goes, appends bytecode to the code area and records variables and strings as data cells.
// Every compile error becomes an error row; none leaves the compiler as an exception. Each
// compilation keeps its own state, the compile-error flag included, so compilations may run on
// several threads at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/CAreas.h"
#include "compiler/CDataMemory.h"
#include "compiler/CEmitter.h"
#include "compiler/CFunc.h"
#include "compiler/CodeArea.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "compiler/Lex.h"
#include "compiler/LimitErrors.h"
#include "compiler/ParserStack.h"
#include "compiler/SourceProvider.h"
#include "compiler/TypeStack.h"

namespace vqz {

class IMessageTexts;

class CSyntax {
public:
    // Preprocesses and tokenises the whole source at once; may already report errors. The rows'
    // texts come from texts.
    CSyntax(const std::string& fileName, const ISourceProvider& sources, IErrorSink& errors, IMessageTexts& texts);
    CSyntax(const CSyntax&) = delete;
    CSyntax& operator=(const CSyntax&) = delete;

    // Compiles the program. Success is Failed() staying false.
    void Compile();
    // True once this compilation has reported a fault (its compile-error flag).
    bool Failed() const { return errors_.Failed(); }
    // The name of a value type as the declarations wrote it.
    std::string TypeText(ValueType type) const;

    // The results the object file is made of.
    std::int32_t CodeLength() const { return code_->Length(); }
    std::int32_t EntryAddress() const { return entryAddress_; }
    std::span<const std::uint8_t> Code() const { return code_->Code(); }
    const CodeArea& Area() const { return *code_; }
    const std::vector<std::unique_ptr<CSymbol>>& Cells() const { return data_.Cells(); }

    // The parser recurses once per level of nesting, so it follows blocks and the expression
    // of a statement only this deep, each counted on its own; deeper is one row that names the
    // limit and ends the compilation.
    // Blocks inside a function's body: each costs at least 20 bytes of code (an if: the push of
    // its condition, PUSH 0 and JF, PUSH 0 and JMP) and the body itself at least its prologue
    // (PUSH 0, ENTER) and a RET, so no program the code area holds nests deeper than this.
    static constexpr int kMaxBlockNesting = static_cast<int>((CodeAreaSize - 8) / 20);
    // Parentheses and call argument lists inside a statement's expression. They cost no code,
    // so this is a bound of its own.
    static constexpr int kMaxExpressionNesting = 255;
    // The stack the parser runs on (ParserStack.h): enough for both limits at once, measured
    // with the deepest program of each, under the sanitizers too.
    static constexpr std::size_t kParserStackBytes = ParserStackBytes();

private:
    // Program, top-level declarations and blocks.
    void NextToken();
    void Program();
    void TopLevel();
    void FunctionDefinition(ValueType resultType);
    void GlobalDeclaration(ValueType type);
    // The type a top-level declaration starts with: a type keyword's, or after a fault the
    // numbered word type of the token's text.
    ValueType DeclarationType(const CToken& token);
    void Block();

    // Statements.
    bool Statement();
    void Assignment();
    void If();
    void Label();
    void Goto();
    void Return();
    void LocalDeclaration();

    // Expressions and type rules.
    void Comparison();
    void Additive();
    void Multiplicative();
    void Factor();
    void Call(bool inExpression);
    void Arguments(const CFunc& callee);
    void Operation(void (CSyntax::*rightOperand)());
    void Reduce();
    TypeEntry CheckTypes(ValueType right, TokenKind op, ValueType left);
    void CheckArguments(const CFunc& callee, std::size_t base);
    const CFunc& FindCallee(std::string_view name) const;

    // Helpers.
    bool At(TokenKind kind) const { return current_ && current_->kind == kind; }
    void Expect(TokenKind kind);  // ESyntaxErr unless the current token is of that kind
    void ReportAtCurrent(const std::exception& error);
    // A fault inside a statement or expression: reported at the current token, which then
    // becomes a skip token.
    void ReportAndSkip(const std::exception& error);

    // One level of nesting while it is open; past the limit it throws TooDeep instead.
    template <int Limit, class TooDeep>
    class NestingGuard {
    public:
        explicit NestingGuard(int& depth) : depth_(depth) {
            if (depth_ >= Limit) throw TooDeep();
            ++depth_;
        }
        ~NestingGuard() { --depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        int& depth_;
    };
    // The function's body and the statement's expression are the first level of each.
    using BlockLevel = NestingGuard<kMaxBlockNesting + 1, EBlockNestingErr>;
    using ExpressionLevel = NestingGuard<kMaxExpressionNesting + 1, EExpressionNestingErr>;

    std::string fileName_;
    ErrorReporter errors_;
    std::unique_ptr<CLex> lex_;  // before the tokens: they point at its file names
    std::optional<CToken> current_;
    std::optional<CToken> previous_;
    std::int32_t entryAddress_ = -1;
    std::unique_ptr<CodeArea> code_;
    CAreas areas_;
    CDataMemory data_;
    CEmitter emitter_;
    TypeStack types_;
    FuncList builtins_;
    FuncList userFuncs_;
    const CFunc* currentFunction_ = nullptr;
    std::unordered_map<std::string, std::int32_t> labels_;  // name, position
    // The operands of gotos whose label is not yet defined, by the label's name.
    std::unordered_map<std::string, std::vector<std::int32_t>> pendingGotos_;
    bool limitPassed_ = false;  // a limit ended the compilation
    int blockNesting_ = 0;
    int expressionNesting_ = 0;
    std::vector<std::string> wordTypes_;  // the texts of the numbered word types
};

}  // namespace vqz
