#pragma once
// The lexer: reads the preprocessor's character records and hands out one token per call, so
// that its own error rows interleave with the parser's in source order.
#include <cstdint>
#include <optional>
#include <string>

#include "compiler/ErrorReporter.h"
#include "compiler/PreProcessor.h"
#include "compiler/SourceProvider.h"
#include "compiler/Token.h"

namespace vqz {

class CLex {
public:
    // Preprocesses the whole source at once; every preprocessor report is made here.
    CLex(const std::string& fileName, const ISourceProvider& sources, IErrorSink& errors);

    // The next token, or none once the records are used up (and on every call after that).
    std::optional<CToken> GetToken();

    const CPreProcessor& PreProcessor() const { return preProcessor_; }

private:
    enum State : uint8_t {
        stStart = 0, stVariable = 1, stNumber = 2, stString = 4, stWord = 5,
        stNot = 6, stGreater = 7, stLess = 8, stAssign = 9, stAnd = 10, stOr = 11,
    };

    char GetChar();
    void UngetChar() { --position_; }
    // The record at the current position; past the end, the last record.
    const CPrepare& CurrentRecord() const;
    CToken MakeToken(uint8_t kind, std::string text) const;
    std::optional<CToken> ReadToken();

    IErrorSink& errors_;
    uint8_t state_ = stStart;
    CPreProcessor preProcessor_;
    bool more_ = true;
    int32_t position_ = -1;
};

}  // namespace vqz
