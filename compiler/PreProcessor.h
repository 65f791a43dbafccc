#pragma once
// The preprocessor: turns the main source and the documents it includes into one flat list of
// character records, each with the place it came from. It executes the directives "include",
// "define", "ifdef", "ifndef", "endif" and "undef", replaces macro names by their values and
// drops comments and line ends. Faults are reported as error rows and the work goes on.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/ErrorReporter.h"
#include "compiler/SourceProvider.h"
#include "compiler/Token.h"

namespace vqz {

// One emitted character and its place.
struct CPrepare {
    const std::string* file;  // the file name the record carries (owned by the preprocessor)
    int32_t line;             // index from 0 within the text it came from
    int32_t column;           // from 1; 0 for a character that a macro put in
    char character;
    const std::string& File() const { return *file; }
};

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
    std::vector<std::string> lines;
};

class CPreProcessor {
public:
    // Loads the main text: the first open document that matches the name, else the file on disk.
    CPreProcessor(const std::string& fileName, const ISourceProvider& sources, IErrorSink& errors);
    CPreProcessor(const CPreProcessor&) = delete;
    CPreProcessor& operator=(const CPreProcessor&) = delete;

    // Executes the whole source; afterwards the output is complete.
    void Process();

    const std::vector<CPrepare>& Output() const { return output_; }
    const std::vector<std::string>& IncludedNames() const { return includedNames_; }
    const std::vector<CMacros>& Macros() const { return macros_; }

    // True when an open document's name matches a file or include name: the document's name
    // without folder equals the name without folder and extension.
    static bool DocumentMatches(const std::string& documentName, const std::string& name);

private:
    enum State : uint8_t { stText = 0, stName = 1, stArgument = 2, stComment = 3 };
    static constexpr int kEnd = -1;  // GetChar at the end of the text; a NUL byte is a character

    void LoadFile(const std::string& file, const std::string& reportFile);
    void LoadInclude(const std::string& name);
    bool AppendDocument(const std::string& name);
    int GetChar();
    void UngetChar() { --readingColumn_; }
    std::optional<CToken> GetToken();
    void ProcessDirectives();
    void ExecuteDirective(const std::string& name);
    std::string ReadArgument();
    void HandleTextChar(char c, std::string& word);
    void SubstituteMacro(const std::string& word);
    const CMacros* FindMacro(const std::string& name) const;
    const std::string* Intern(const std::string& name);

    const ISourceProvider& sources_;
    IErrorSink& errors_;
    std::vector<std::string> lines_;
    std::vector<std::string> includedNames_;
    std::vector<CMacros> macros_;
    std::vector<CState> savedContexts_;
    uint8_t state_ = stText;
    bool outputOn_ = true;
    const std::string* currentFile_ = nullptr;
    int32_t readingLine_ = 0;
    int32_t readingColumn_ = 0;
    int32_t argumentLine_ = 0;  // the line where the last directive argument began
    std::vector<CPrepare> output_;
    std::deque<std::string> fileNames_;  // the names records and macros point to
};

// True for the preprocessor's word delimiters: blank ) ( { } + - / * & | ! = > < ; ,
bool IsPreprocessorDelimiter(char c);

}  // namespace vqz
