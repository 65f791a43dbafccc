#pragma once
// The lexer: reads the preprocessor's characters and hands out one token per call, so that its
// own error rows interleave with the parser's in source order.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/ErrorReporter.h"
#include "compiler/PreProcessor.h"
#include "compiler/SourceProvider.h"
#include "compiler/Token.h"

namespace vqz {

class CLex {
public:
    // Preprocesses the whole source at once; every preprocessor report is made here.
    CLex(const std::string& fileName, const ISourceProvider& sources, ErrorReporter& errors);

    // The next token, or none once the characters are used up (and on every call after that).
    std::optional<CToken> GetToken();

    const CPreProcessor& PreProcessor() const { return preProcessor_; }

private:
    // What the lexer is reading. The operator states that may take a following "=" carry their
    // two token kinds in OperatorKinds below, so no table indexed by state number exists.
    enum class State : uint8_t { Start, Variable, Number, String, Word, Not, Greater, Less, Assign, And, Or };

    char GetChar() {
        ++position_;
        if (position_ >= size_) {
            position_ = size_;
            more_ = false;
            return ' ';
        }
        return data_[position_];
    }
    void UngetChar() { --position_; }
    // The record at the current position; past the end, the last record.
    CPrepare CurrentRecord();
    CToken MakeToken(TokenKind kind, std::string_view text = {});
    void ReportIllegal(char c);
    std::optional<CToken> ReadToken();

    ErrorReporter& errors_;
    CPreProcessor preProcessor_;
    const char* data_ = nullptr;  // the preprocessor's characters
    int32_t size_ = 0;
    bool more_ = true;
    int32_t position_ = -1;
    std::size_t runHint_ = 0;  // where the last place was found in the preprocessor's output
    PreprocessedText::Span span_;  // the run of the last place
    std::deque<std::string> cutStrings_;  // texts of string constants a NUL was left out of
};

}  // namespace vqz
