#pragma once
// The preprocessor's output: the emitted characters in one string and the place each came from,
// kept per run of characters rather than per character. A run is a stretch of one source line
// whose columns rise by one per character, or one macro value (all its characters carry the
// place of the macro's definition and column 0).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vqz {

// One emitted character and its place.
struct CPrepare {
    const std::string* file;  // the file name the record carries (owned by the preprocessor)
    int32_t line;             // index from 0 within the text it came from
    int32_t column;           // from 1; 0 for a character that a macro put in
    char character;
    const std::string& File() const { return *file; }
};

class PreprocessedText {
public:
    // A character of the source at its place.
    void Append(char c, const std::string* file, int32_t line, int32_t column) {
        const auto index = static_cast<int32_t>(chars_.size());
        chars_.push_back(c);
        PlaceSourceChars(index, file, line, column);
    }
    // Characters of one source line at columns column, column + 1, ...
    void AppendLine(std::string_view text, const std::string* file, int32_t line, int32_t column) {
        if (text.empty()) return;
        const auto index = static_cast<int32_t>(chars_.size());
        chars_.append(text);
        PlaceSourceChars(index, file, line, column);
    }
    // Room for size characters in all and about moreRuns runs more (a source line is one run,
    // or a few around a macro name); what is reserved and not used is never touched.
    void Reserve(std::size_t size, std::size_t moreRuns) {
        chars_.reserve(size);
        // Grown by at least half each time, as appends would: a script of many includes
        // reserves once per file.
        const std::size_t runs = runs_.size() + moreRuns;
        if (runs > runs_.capacity()) runs_.reserve(std::max(runs, runs_.capacity() + runs_.capacity() / 2));
    }
    // A macro value put in for its name; its characters carry the definition's place, column 0.
    void AppendMacro(std::string_view value, const std::string* file, int32_t line);
    // Drops the characters from size on.
    void Truncate(std::size_t size);

    std::size_t size() const { return chars_.size(); }
    bool empty() const { return chars_.empty(); }
    std::string_view Text() const { return chars_; }
    const char* data() const { return chars_.data(); }

    // The record of the character at index (< size()). hint is a run index the caller keeps
    // between calls; lookups that move little from the last one cost next to nothing.
    CPrepare At(std::size_t index, std::size_t& hint) const {
        const auto at = static_cast<int32_t>(index);
        if (hint < runs_.size() && runs_[hint].start <= at && (hint + 1 == runs_.size() || at < runs_[hint + 1].start))
            return Record(runs_[hint], at);
        return AtOtherRun(index, hint);
    }
    CPrepare operator[](std::size_t index) const {
        std::size_t hint = 0;
        return At(index, hint);
    }
    CPrepare back() const { return (*this)[size() - 1]; }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = CPrepare;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CPrepare;
        Iterator(const PreprocessedText& text, std::size_t index) : text_(&text), index_(index) {}
        CPrepare operator*() const { return text_->At(index_, hint_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const PreprocessedText* text_;
        std::size_t index_;
        mutable std::size_t hint_ = 0;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    CPrepare AtOtherRun(std::size_t index, std::size_t& hint) const;

public:
    // The stretch of characters around index that one run covers: [start, end), the place of
    // start, and whether the columns rise (a source run) or stay 0 (a macro run).
    struct Span {
        int32_t start = 0;
        int32_t end = 0;
        const std::string* file = nullptr;
        int32_t line = 0;
        int32_t column = 0;
        bool macro = false;
        bool Holds(int32_t index) const { return index >= start && index < end; }
        CPrepare At(int32_t index, char c) const { return {file, line, macro ? 0 : column + (index - start), c}; }
    };
    Span SpanAt(std::size_t index, std::size_t& hint) const {
        At(index, hint);  // moves the hint to the run
        const Run& run = runs_[hint];
        const int32_t end = hint + 1 < runs_.size() ? runs_[hint + 1].start : static_cast<int32_t>(chars_.size());
        return {run.start, end, files_[run.file], run.line, run.macro() ? 0 : run.column, run.macro()};
    }

private:
    // The source characters from index on, of one line from column on: they continue the last
    // run when it ends just before them on the same line, and start a run of their own otherwise.
    void PlaceSourceChars(int32_t index, const std::string* file, int32_t line, int32_t column) {
        const uint32_t number = FileNumber(file);
        if (!runs_.empty()) {
            const Run& last = runs_.back();
            if (!last.macro() && last.file == number && last.line == line && last.column + (index - last.start) == column)
                return;
        }
        runs_.push_back({index, line, column, number});
    }
    // The number of a file name in files_, added when new.
    uint32_t FileNumber(const std::string* file) {
        if (lastFile_ < files_.size() && files_[lastFile_] == file) return lastFile_;
        const auto found = std::find(files_.begin(), files_.end(), file);
        lastFile_ = static_cast<uint32_t>(found - files_.begin());
        if (found == files_.end()) files_.push_back(file);
        return lastFile_;
    }

    // A run is 16 bytes: a line of source costs one, and a long script has many.
    struct Run {
        static constexpr int32_t kMacro = -1;  // the column of a macro run
        int32_t start;   // index of its first character
        int32_t line;
        int32_t column;  // of its first character; kMacro for a macro run, whose characters are all at 0
        uint32_t file;   // its name in files_
        bool macro() const { return column == kMacro; }
    };
    CPrepare Record(const Run& run, int32_t at) const {
        return {files_[run.file], run.line, run.macro() ? 0 : run.column + (at - run.start), chars_[static_cast<std::size_t>(at)]};
    }

    std::string chars_;
    std::vector<Run> runs_;
    std::vector<const std::string*> files_;  // the file names runs carry
    uint32_t lastFile_ = 0;                  // the number FileNumber gave last
};

}  // namespace vqz
