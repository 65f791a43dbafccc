#include "compiler/PreProcessor.h"

#include <algorithm>
#include <array>

#include "compiler/CompileErrors.h"
#include "compiler/LimitErrors.h"
#include "platform/Paths.h"

namespace vqz {
namespace {

std::string WithoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

namespace {

constexpr std::array<bool, 256> MakeDelimiterTable() {
    std::array<bool, 256> table{};
    for (const char* c = " )({}+-/*&|!=><;,"; *c; ++c) table[static_cast<unsigned char>(*c)] = true;
    return table;
}
constexpr std::array<bool, 256> kDelimiters = MakeDelimiterTable();

// What ReadPlainText does with a character: counts it into the word, ends the word, or stops.
enum PlainClass : uint8_t { kWordChar, kDelimiter, kStop };
constexpr std::array<uint8_t, 256> MakePlainClasses() {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) classes[c] = kDelimiters[c] ? kDelimiter : kWordChar;
    classes['#'] = classes['/'] = kStop;
    return classes;
}
constexpr std::array<uint8_t, 256> kPlainClasses = MakePlainClasses();

}  // namespace

bool IsPreprocessorDelimiter(char c) { return kDelimiters[static_cast<unsigned char>(c)]; }

bool CPreProcessor::DocumentMatches(const std::string& documentName, const std::string& name) {
    return BaseName(documentName) == WithoutExtension(BaseName(name));
}

CPreProcessor::CPreProcessor(const std::string& fileName, const ISourceProvider& sources,
                             ErrorReporter& errors)
    : sources_(sources), errors_(errors) {
    currentFile_ = Intern({});
    includedNames_.push_back(fileName);
    includedSet_.insert(fileName);
    LoadFile(fileName, fileName);
}

const std::string* CPreProcessor::Intern(const std::string& name) {
    for (const std::string& known : fileNames_)
        if (known == name) return &known;
    return &fileNames_.emplace_back(name);
}

// Takes the lines of the first open document that matches the name; a matching document
// without an editor counts as found and has none.
bool CPreProcessor::UseDocument(const std::string& name) {
    for (const OpenDocument& document : sources_.OpenDocuments()) {
        if (!DocumentMatches(document.name, name)) continue;
        lines_ = document.lines ? SourceLines(*document.lines) : SourceLines();
        return true;
    }
    return false;
}

void CPreProcessor::LoadFile(const std::string& file, const std::string& reportFile) {
    try {
        if (!UseDocument(file)) {
            std::string& text = diskTexts_.emplace_back();
            if (!sources_.ReadDiskFile(file, text)) throw EUnablePPDir(file);
            lines_ = SourceLines(text);
        }
        currentFile_ = Intern(file);
    } catch (const EUnablePPDir& error) {
        lines_.clear();
        errors_.Report(reportFile, 1, 1, error);
    }
    SyncLine();
    ReserveOutput();
}

// Includes never read the disk: a name that matches no open document adds no lines. A name
// that still holds a quote (a blank stood between the closing quote and a comment) names no file.
void CPreProcessor::LoadInclude(const std::string& name) {
    if (name.find('"') == std::string::npos) UseDocument(name);
}

void CPreProcessor::SyncLine() {
    if (readingLine_ >= 0 && readingLine_ < static_cast<int32_t>(lines_.size())) {
        lineData_ = lines_[readingLine_].data();
        lineSize_ = static_cast<int32_t>(lines_[readingLine_].size());
    } else {
        lineData_ = nullptr;
        lineSize_ = 0;
    }
}

// GetChar when the current line is used up: line ends are no characters, empty lines are
// passed over.
int CPreProcessor::GetCharAcrossLines() {
    if (lines_.empty()) return kEnd;
    const auto last = static_cast<int32_t>(lines_.size()) - 1;
    if (readingColumn_ >= static_cast<int32_t>(lines_[readingLine_].size())) {
        if (readingLine_ >= last) return kEnd;
        ++readingLine_;
        readingColumn_ = 0;
    }
    while (lines_[readingLine_].empty() && readingLine_ < last) ++readingLine_;
    SyncLine();
    if (readingColumn_ >= lineSize_) return kEnd;
    return static_cast<unsigned char>(lineData_[readingColumn_++]);
}

const CMacros* CPreProcessor::FindMacro(std::string_view name) const {
    const auto macro = macros_.find(name);
    return macro == macros_.end() ? nullptr : &macro->second;
}

// The word is the last wordLength characters of the output.
void CPreProcessor::SubstituteMacro(std::size_t wordLength) {
    if (wordLength == 0 || macros_.empty()) return;
    wordLength = std::min(wordLength, output_.size());
    const CMacros* macro = FindMacro(output_.Text().substr(output_.size() - wordLength));
    if (!macro) return;
    output_.Truncate(output_.size() - wordLength);
    output_.AppendMacro(macro->value, macro->file, macro->line);
}

bool CPreProcessor::CheckOutputSize() {
    if (output_.size() <= kMaxOutputSize) return false;
    overflowed_ = true;
    // The row stands at the first character beyond the limit, placed as every row is.
    const CPrepare first = output_[kMaxOutputSize];
    output_ = PreprocessedText();
    errors_.Report(first.File(), first.line + 1, first.column, EPreprocessedTooLongErr());
    return true;
}

// Does for each character what the text state does with HandleTextChar, without the output
// passing kMaxOutputSize.
void CPreProcessor::ReadPlainText(std::size_t& wordLength) {
    const int32_t begin = readingColumn_;
    const auto room = static_cast<int32_t>(std::min<std::size_t>(kMaxOutputSize - output_.size(), INT32_MAX));
    const int32_t end = lineSize_ - begin > room ? begin + room : lineSize_;
    const auto plainClass = [this](int32_t at) { return kPlainClasses[static_cast<unsigned char>(lineData_[at])]; };
    int32_t column = begin;
    if (macros_.empty()) {
        // No word can be a macro name, so only a stop ends the text; the word before the stop
        // is counted as the loop below would count it.
        while (column < end && plainClass(column) != kStop) ++column;
        int32_t word = column;
        while (word > begin && plainClass(word - 1) == kWordChar) --word;
        wordLength = static_cast<std::size_t>(column - word) + (word == begin ? wordLength : 0);
    }
    while (column < end) {
        const uint8_t plain = plainClass(column);
        if (plain == kStop) break;
        if (plain == kWordChar) {
            ++wordLength;
            ++column;
            continue;
        }
        if (wordLength > 0 && !macros_.empty()) {
            output_.AppendLine({lineData_ + begin, static_cast<std::size_t>(column - begin)}, currentFile_,
                               readingLine_, begin + 1);
            readingColumn_ = column + 1;
            HandleTextChar(lineData_[column], wordLength);
            return;
        }
        wordLength = 0;
        ++column;
    }
    output_.AppendLine({lineData_ + begin, static_cast<std::size_t>(column - begin)}, currentFile_, readingLine_,
                       begin + 1);
    readingColumn_ = column;
}

void CPreProcessor::ReserveOutput() {
    std::size_t total = output_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) total += lines_[i].size();
    output_.Reserve(std::min(total, kMaxOutputSize + 1), 2 * lines_.size() + 16);
}

// A character of the text: part of the word, or a delimiter that ends it. Emitted while the
// output is on; the word counts its characters, which are then the last of the output.
void CPreProcessor::HandleTextChar(char c, std::size_t& wordLength) {
    if (IsPreprocessorDelimiter(c)) {
        if (outputOn_) SubstituteMacro(wordLength);
        wordLength = 0;
    } else {
        ++wordLength;
    }
    if (outputOn_) output_.Append(c, currentFile_, readingLine_, readingColumn_);
}

std::optional<CPreProcessor::Directive> CPreProcessor::GetToken() {
    std::size_t word = 0;  // the length of the word being read
    std::string text;      // directive name or argument
    std::optional<Directive> token;
    for (;;) {
        bool done = false;
        switch (state_) {
        case stText: done = ReadText(word, text); break;
        case stName: done = ReadName(text, token); break;
        case stArgument: done = ReadArgumentText(text, token); break;
        case stComment: done = SkipComment(); break;
        default:
            errors_.ReportText(*currentFile_, 1, 1, "CPreProcessor::GetToken() Unexpected state", true);
            return std::nullopt;
        }
        if (done) return token;
    }
}

bool CPreProcessor::ReadText(std::size_t& word, std::string& text) {
    if (outputOn_ && readingColumn_ >= 0 && readingColumn_ < lineSize_ && output_.size() < kMaxOutputSize)
        ReadPlainText(word);
    const int c = GetChar();
    if (output_.size() > kMaxOutputSize && CheckOutputSize()) return true;
    if (c == kEnd) return true;
    if (c == '#') {
        state_ = stName;
        text.clear();
        return false;
    }
    if (c == '/') {
        const int32_t line = readingLine_, column = readingColumn_;
        const int next = GetChar();
        if (next == '/') {
            state_ = stComment;
            return false;
        }
        if (outputOn_) SubstituteMacro(word);
        word = 0;
        if (outputOn_) output_.Append('/', currentFile_, line, column);
        if (next == kEnd) return true;
        HandleTextChar(static_cast<char>(next), word);
        return false;
    }
    HandleTextChar(static_cast<char>(c), word);
    return false;
}

bool CPreProcessor::ReadName(std::string& text, std::optional<Directive>& token) {
    const int c = GetChar();
    if (c == kEnd) return true;
    if (c == ' ') {
        state_ = text == "endif" ? stText : stArgument;
        token = Directive{tkDirective, text};
        return true;
    }
    if (c == '/') {
        const int next = GetChar();
        if (next == '/') {
            state_ = stComment;
            token = Directive{tkDirective, text};
            return true;
        }
        if (next != kEnd) UngetChar();
    }
    text += static_cast<char>(c);
    return false;
}

bool CPreProcessor::ReadArgumentText(std::string& text, std::optional<Directive>& token) {
    argumentLine_ = readingLine_;
    for (;;) {
        const int c = GetChar();
        if (c == kEnd) break;
        if (readingLine_ != argumentLine_) {
            UngetChar();
            break;
        }
        if (c == '/') {
            const int next = GetChar();
            if (next == '/' && readingLine_ == argumentLine_) {
                state_ = stComment;
                token = Directive{tkDirectiveArg, text};
                return true;
            }
            if (next != kEnd) UngetChar();
        }
        text += static_cast<char>(c);
    }
    state_ = stText;
    token = Directive{tkDirectiveArg, text};
    return true;
}

bool CPreProcessor::SkipComment() {
    const int32_t commentLine = readingLine_;
    for (;;) {
        const int c = GetChar();
        if (c == kEnd) break;
        if (readingLine_ != commentLine) {
            UngetChar();
            state_ = stText;
            return false;
        }
    }
    state_ = stText;
    return true;
}

std::string CPreProcessor::ReadArgument() {
    // A directive name ended by a comment or by the end of the text has no argument.
    if (state_ != stArgument) throw EDeclarationErr();
    return GetToken()->text;
}

void CPreProcessor::ExecuteDirective(const std::string& name) {
    if (name == "endif") {
        outputOn_ = true;
        return;
    }
    if (name != "include" && name != "define" && name != "ifdef" && name != "ifndef" && name != "undef")
        throw EDeclarationErr();
    const std::string argument = ReadArgument();
    if (name == "include") {
        if (argument.size() < 2) throw EDeclarationErr();
        const std::string included = argument.substr(1, argument.size() - 2);
        if (!includedSet_.insert(included).second) throw ECrossLink();
        includedNames_.push_back(included);
        savedContexts_.push_back({currentFile_, argumentLine_ + 1, std::move(lines_)});
        lines_.clear();
        readingLine_ = readingColumn_ = 0;
        state_ = stText;
        LoadInclude(included);
        SyncLine();
        ReserveOutput();
    } else if (name == "define") {
        // A blank right after "define" gives an empty name: such a macro is kept, and no word,
        // which always has a character, ever matches it.
        const auto blank = argument.find(' ');
        const std::string macroName = argument.substr(0, blank);
        const std::string value = blank == std::string::npos ? argument : argument.substr(blank + 1);
        if (FindMacro(macroName)) throw ERedefine();
        macros_.emplace(macroName, CMacros{currentFile_, readingLine_, macroName, value});
    } else if (name == "ifdef") {
        outputOn_ = FindMacro(argument) != nullptr;
    } else if (name == "ifndef") {
        outputOn_ = FindMacro(argument) == nullptr;
    } else {
        macros_.erase(argument);
    }
}

void CPreProcessor::ProcessDirectives() {
    while (const auto token = GetToken()) {
        if (token->kind != tkDirective) continue;
        try {
            ExecuteDirective(token->text);
        } catch (const std::exception& error) {
            errors_.Report(*currentFile_, readingLine_ + 1, 1, error);
        }
    }
}

void CPreProcessor::Process() {
    ProcessAll();
    // The output holds all that is needed from here on. The texts and then their lines, which
    // follow them in memory, are let go with nothing taken in between, so they make one free
    // block that what the compilation takes next can reuse. (A new empty deque would take
    // memory; "= {}" would clear a vector and keep its memory.)
    diskTexts_.clear();
    lines_.clear();
    std::vector<CState>().swap(savedContexts_);
    lineData_ = nullptr;
    lineSize_ = 0;
}

void CPreProcessor::ProcessAll() {
    for (;;) {
        ProcessDirectives();
        if (overflowed_ || CheckOutputSize()) return;
        bool resumed = false;
        while (!resumed && !savedContexts_.empty()) {
            CState context = std::move(savedContexts_.back());
            savedContexts_.pop_back();
            lines_ = std::move(context.lines);
            currentFile_ = context.file;
            readingLine_ = context.resumeLine;
            readingColumn_ = 0;
            state_ = stText;
            resumed = readingLine_ < static_cast<int32_t>(lines_.size());
            SyncLine();
        }
        if (!resumed) return;
    }
}

}  // namespace vqz
