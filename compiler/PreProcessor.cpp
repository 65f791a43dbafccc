#include "compiler/PreProcessor.h"

#include <algorithm>
#include <cstring>

#include "compiler/CompileErrors.h"
#include "platform/Paths.h"

namespace vqz {
namespace {

std::string WithoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool IsPreprocessorDelimiter(char c) {
    return c != '\0' && std::strchr(" )({}+-/*&|!=><;,", c) != nullptr;
}

bool CPreProcessor::DocumentMatches(const std::string& documentName, const std::string& name) {
    return BaseName(documentName) == WithoutExtension(BaseName(name));
}

CPreProcessor::CPreProcessor(const std::string& fileName, const ISourceProvider& sources,
                             IErrorSink& errors)
    : sources_(sources), errors_(errors) {
    currentFile_ = Intern({});
    includedNames_.push_back(fileName);
    LoadFile(fileName, fileName);
}

const std::string* CPreProcessor::Intern(const std::string& name) {
    for (const std::string& known : fileNames_)
        if (known == name) return &known;
    return &fileNames_.emplace_back(name);
}

// Appends the lines of the first open document that matches the name; a matching document
// without an editor counts as found and adds nothing.
bool CPreProcessor::AppendDocument(const std::string& name) {
    for (const OpenDocument& document : sources_.OpenDocuments()) {
        if (!DocumentMatches(document.name, name)) continue;
        if (document.lines) lines_.insert(lines_.end(), document.lines->begin(), document.lines->end());
        return true;
    }
    return false;
}

void CPreProcessor::LoadFile(const std::string& file, const std::string& reportFile) {
    try {
        if (!AppendDocument(file) && !sources_.ReadDiskFile(file, lines_)) throw EUnablePPDir(file);
        currentFile_ = Intern(file);
    } catch (const EUnablePPDir& error) {
        lines_.clear();
        ReportCaught(errors_, reportFile, 1, 1, error);
    }
}

// Includes never read the disk: a name that matches no open document adds no lines. A name
// that still holds a quote (a blank stood between the closing quote and a comment) names no file.
void CPreProcessor::LoadInclude(const std::string& name) {
    if (name.find('"') == std::string::npos) AppendDocument(name);
}

int CPreProcessor::GetChar() {
    if (lines_.empty()) return kEnd;
    const auto last = static_cast<int32_t>(lines_.size()) - 1;
    if (readingColumn_ >= static_cast<int32_t>(lines_[readingLine_].size())) {
        if (readingLine_ >= last) return kEnd;
        ++readingLine_;
        readingColumn_ = 0;
    }
    while (lines_[readingLine_].empty() && readingLine_ < last) ++readingLine_;
    const std::string& line = lines_[readingLine_];
    if (readingColumn_ >= static_cast<int32_t>(line.size())) return kEnd;
    return static_cast<unsigned char>(line[readingColumn_++]);
}

const CMacros* CPreProcessor::FindMacro(const std::string& name) const {
    for (const CMacros& macro : macros_)
        if (macro.name == name) return &macro;
    return nullptr;
}

void CPreProcessor::SubstituteMacro(const std::string& word) {
    if (word.empty()) return;
    const CMacros* macro = FindMacro(word);
    if (!macro) return;
    output_.resize(output_.size() - std::min(word.size(), output_.size()));
    for (char c : macro->value) output_.push_back({macro->file, macro->line, 0, c});
}

// A character of the text: part of the word, or a delimiter that ends it. Emitted while the
// output is on.
void CPreProcessor::HandleTextChar(char c, std::string& word) {
    if (IsPreprocessorDelimiter(c)) {
        if (outputOn_) SubstituteMacro(word);
        word.clear();
    } else {
        word += c;
    }
    if (outputOn_) output_.push_back({currentFile_, readingLine_, readingColumn_, c});
}

std::optional<CToken> CPreProcessor::GetToken() {
    std::string word;
    std::string text;  // directive name or argument
    for (;;) {
        switch (state_) {
        case stText: {
            const int c = GetChar();
            if (c == kEnd) return std::nullopt;
            if (c == '#') {
                state_ = stName;
                text.clear();
                break;
            }
            if (c == '/') {
                const int32_t line = readingLine_, column = readingColumn_;
                const int next = GetChar();
                if (next == '/') {
                    state_ = stComment;
                    break;
                }
                if (outputOn_) SubstituteMacro(word);
                word.clear();
                if (outputOn_) output_.push_back({currentFile_, line, column, '/'});
                if (next == kEnd) return std::nullopt;
                HandleTextChar(static_cast<char>(next), word);
                break;
            }
            HandleTextChar(static_cast<char>(c), word);
            break;
        }
        case stName: {
            const int c = GetChar();
            if (c == kEnd) return std::nullopt;
            if (c == ' ') {
                state_ = text == "endif" ? stText : stArgument;
                return CToken(tkDirective, text);
            }
            if (c == '/') {
                const int next = GetChar();
                if (next == '/') {
                    state_ = stComment;
                    return CToken(tkDirective, text);
                }
                if (next != kEnd) UngetChar();
            }
            text += static_cast<char>(c);
            break;
        }
        case stArgument: {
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
                        return CToken(tkDirectiveArg, text);
                    }
                    if (next != kEnd) UngetChar();
                }
                text += static_cast<char>(c);
            }
            state_ = stText;
            return CToken(tkDirectiveArg, text);
        }
        case stComment: {
            const int32_t commentLine = readingLine_;
            for (;;) {
                const int c = GetChar();
                if (c == kEnd) {
                    state_ = stText;
                    return std::nullopt;
                }
                if (readingLine_ != commentLine) {
                    UngetChar();
                    break;
                }
            }
            state_ = stText;
            break;
        }
        default:
            ReportCompileError(errors_, *currentFile_, 1, 1, "CPreProcessor::GetToken() Unexpected state", "");
            CompileErrorFlag = 1;
            return std::nullopt;
        }
    }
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
        if (std::find(includedNames_.begin(), includedNames_.end(), included) != includedNames_.end())
            throw ECrossLink();
        includedNames_.push_back(included);
        savedContexts_.push_back({currentFile_, argumentLine_ + 1, std::move(lines_)});
        lines_.clear();
        readingLine_ = readingColumn_ = 0;
        state_ = stText;
        LoadInclude(included);
    } else if (name == "define") {
        const auto blank = argument.find(' ');
        const std::string macroName = argument.substr(0, blank);
        const std::string value = blank == std::string::npos ? argument : argument.substr(blank + 1);
        if (macroName.empty()) throw EDeclarationErr();
        if (FindMacro(macroName)) throw ERedefine();
        macros_.push_back({currentFile_, readingLine_, macroName, value});
    } else if (name == "ifdef") {
        outputOn_ = FindMacro(argument) != nullptr;
    } else if (name == "ifndef") {
        outputOn_ = FindMacro(argument) == nullptr;
    } else {
        std::erase_if(macros_, [&](const CMacros& macro) { return macro.name == argument; });
    }
}

void CPreProcessor::ProcessDirectives() {
    while (const auto token = GetToken()) {
        if (token->kind != tkDirective) continue;
        try {
            ExecuteDirective(token->text);
        } catch (const std::exception& error) {
            ReportCaught(errors_, *currentFile_, readingLine_ + 1, 1, error);
        }
    }
}

void CPreProcessor::Process() {
    for (;;) {
        ProcessDirectives();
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
        }
        if (!resumed) return;
    }
}

}  // namespace vqz
