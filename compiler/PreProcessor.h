#pragma once
// The preprocessor: turns the main source and the documents it includes into one flat list of
// character records, each with the place it came from. It executes the directives "include",
// "define", "ifdef", "ifndef", "endif" and "undef", replaces macro names by their values and
// drops comments and line ends. Faults are reported as error rows and the work goes on, except
// for an output that passes kMaxOutputSize: that is one row and the end of the work.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/ErrorReporter.h"
#include "compiler/PreprocessedText.h"
#include "compiler/SourceLines.h"
#include "compiler/SourceProvider.h"
#include "compiler/Token.h"

namespace vqz {

struct CMacros {
    const std::string* file;  // the current file when defined
    int32_t line;             // the reading line when defined
    std::string name;
    std::string value;
};

// A text interrupted by an include.
struct CState {
    const std::string* file;
    int32_t resumeLine;
    SourceLines lines;
};

class CPreProcessor {
public:
    // The most characters the output may hold (16 MiB). A macro used over and over can make far
    // more out of a small source; passing this is reported with the limit's own text
    // (EPreprocessedTooLongErr) and the output is dropped.
    static constexpr std::size_t kMaxOutputSize = 16 * 1024 * 1024;

    // Loads the main text: the first open document that matches the name, else the file on disk.
    CPreProcessor(const std::string& fileName, const ISourceProvider& sources, ErrorReporter& errors);
    CPreProcessor(const CPreProcessor&) = delete;
    CPreProcessor& operator=(const CPreProcessor&) = delete;

    // Executes the whole source; afterwards the output is complete.
    void Process();

    const PreprocessedText& Output() const { return output_; }
    // True when the output passed kMaxOutputSize (reported once; the output is then empty).
    bool Overflowed() const { return overflowed_; }
    const std::vector<std::string>& IncludedNames() const { return includedNames_; }

    // True when an open document's name matches a file or include name: the document's name
    // without folder equals the name without folder and extension.
    static bool DocumentMatches(const std::string& documentName, const std::string& name);

private:
    enum State : uint8_t { stText = 0, stName = 1, stArgument = 2, stComment = 3 };
    static constexpr int kEnd = -1;  // GetChar at the end of the text; a NUL byte is a character

    void LoadFile(const std::string& file, const std::string& reportFile);
    void LoadInclude(const std::string& name);
    bool UseDocument(const std::string& name);
    int GetChar() {
        if (readingColumn_ >= 0 && readingColumn_ < lineSize_)
            return static_cast<unsigned char>(lineData_[readingColumn_++]);
        return GetCharAcrossLines();
    }
    int GetCharAcrossLines();
    void UngetChar() { --readingColumn_; }
    // Points the reading cache at lines_[readingLine_] after lines_ or readingLine_ changed.
    void SyncLine();
    // A directive name (tkDirective) or argument (tkDirectiveArg).
    struct Directive {
        TokenKind kind;
        std::string text;
    };
    std::optional<Directive> GetToken();
    // GetToken's reading in each state: true when GetToken returns, with token set to the
    // directive's name or argument, or left empty at the end of the text (the text itself
    // gives no token).
    bool ReadText(std::size_t& word, std::string& text);
    bool ReadName(std::string& text, std::optional<Directive>& token);
    bool ReadArgumentText(std::string& text, std::optional<Directive>& token);
    // Skips the rest of a "//" comment's line; true at the end of the text.
    bool SkipComment();
    // In the text state with the output on: the rest of the current line up to a "#" or "/",
    // taken in one go; stops after a macro was put in.
    void ReadPlainText(std::size_t& wordLength);
    // Makes room in the output for what the loaded lines may give.
    void ReserveOutput();
    // The directives of the main text and, in turn, of the texts it was interrupted for.
    void ProcessAll();
    void ProcessDirectives();
    void ExecuteDirective(const std::string& name);
    std::string ReadArgument();
    void HandleTextChar(char c, std::size_t& wordLength);
    void SubstituteMacro(std::size_t wordLength);
    // Reports and drops an output that has grown past kMaxOutputSize; true if it has.
    bool CheckOutputSize();
    const CMacros* FindMacro(std::string_view name) const;
    const std::string* Intern(const std::string& name);

    const ISourceProvider& sources_;
    ErrorReporter& errors_;
    SourceLines lines_;  // of the open documents or diskTexts_
    std::deque<std::string> diskTexts_;  // the files read from disk
    std::vector<std::string> includedNames_;
    std::unordered_set<std::string> includedSet_;  // the same names, for the test of an include
    // The macros by name; a name is defined at most once (a second definition is refused).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, CMacros, NameHash, std::equal_to<>> macros_;
    std::vector<CState> savedContexts_;
    uint8_t state_ = stText;
    bool outputOn_ = true;
    const std::string* currentFile_ = nullptr;
    int32_t readingLine_ = 0;
    int32_t readingColumn_ = 0;
    int32_t argumentLine_ = 0;  // the line where the last directive argument began
    const char* lineData_ = nullptr;  // lines_[readingLine_] while it is read
    int32_t lineSize_ = 0;
    bool overflowed_ = false;
    PreprocessedText output_;
    std::deque<std::string> fileNames_;  // the names records and macros point to
};

// True for the preprocessor's word delimiters: blank ) ( { } + - / * & | ! = > < ; ,
bool IsPreprocessorDelimiter(char c);

}  // namespace vqz
