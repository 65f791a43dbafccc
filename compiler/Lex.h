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
    // The characters from start on while each passes the test; the position stays on the last of
    // them. The end of the text ends them as a blank would.
    template <typename Test>
    std::string_view ReadWhile(int32_t start, Test test) {
        int32_t next = position_ + 1;
        while (next < size_ && test(data_[next])) ++next;
        if (next >= size_) more_ = false;
        position_ = next - 1;
        return {data_ + start, static_cast<std::size_t>(next - start)};
    }
    std::optional<CToken> ReadString();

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
