#pragma once
// The scenario compiler proper: a one-pass recursive-descent parser that checks types as it
// goes, appends bytecode to the code area and records variables and strings as data cells.
// Every compile error becomes an error row; none leaves the compiler as an exception.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/CAreas.h"
#include "compiler/CDataMemory.h"
#include "compiler/CEmitter.h"
#include "compiler/CFunc.h"
#include "compiler/CodeArea.h"
#include "compiler/CompileErrors.h"
#include "compiler/ErrorReporter.h"
#include "compiler/Lex.h"
#include "compiler/SourceProvider.h"
#include "compiler/TypeStack.h"

namespace vqz {

class CSyntax {
public:
    // Preprocesses and tokenises the whole source at once; may already report errors.
    CSyntax(const std::string& fileName, const ISourceProvider& sources, IErrorSink& errors);
    CSyntax(const CSyntax&) = delete;
    CSyntax& operator=(const CSyntax&) = delete;

    // Compiles the program. Success is the compile-error flag staying clear.
    void Compile();

    // The results the object file is made of.
    std::int32_t CodeLength() const { return code_->Length(); }
    std::int32_t EntryAddress() const { return entryAddress_; }
    std::span<const std::uint8_t> Code() const { return code_->Code(); }
    const CodeArea& Area() const { return *code_; }
    const std::vector<std::unique_ptr<CSymbol>>& Cells() const { return data_.Cells(); }

    // Blocks and expressions nest at most this deep; deeper is a syntax error that ends the
    // compilation with one row.
    static constexpr int kMaxNesting = 256;

private:
    struct AddrLabel {
        std::string name;
        std::int32_t position;
    };

    // Program, top-level declarations and blocks.
    void NextToken();
    void Program();
    void TopLevel();
    void FunctionDefinition(const std::string& resultType);
    void GlobalDeclaration(const std::string& type);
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
    TypeEntry CheckTypes(const CToken& right, const CToken& op, const CToken& left);
    void CheckArguments(const CFunc& callee, std::size_t base);
    const CFunc& FindCallee(const std::string& name) const;

    // Helpers.
    bool At(uint8_t kind) const { return current_ && current_->kind == kind; }
    void Expect(uint8_t kind);  // ESyntaxErr unless the current token is of that kind
    void ReportAtCurrent(const std::exception& error);
    // A fault inside a statement or expression: reported at the current token, which then
    // becomes a skip token.
    void ReportAndSkip(const std::exception& error);

    // Passes every catch site up to the top-level declaration, which reports it once.
    class ENestingErr : public ESyntaxErr {};

    class NestingGuard {
    public:
        explicit NestingGuard(int& depth);
        ~NestingGuard() { --depth_; }

    private:
        int& depth_;
    };

    std::string fileName_;
    IErrorSink& errors_;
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
    std::vector<AddrLabel> labels_;
    std::vector<AddrLabel> pendingGotos_;
    int nesting_ = 0;
    std::unique_ptr<CLex> lex_;
};

}  // namespace vqz
