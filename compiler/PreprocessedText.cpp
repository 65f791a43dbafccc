/*
 * Appends macro values as runs of their own, cuts the text back, and finds a character's run when
 * the caller's hint misses. Truncate keeps runs consistent with the shortened text, so later
 * lookups never reach past it.
 */
#include "compiler/PreprocessedText.h"

#include <algorithm>

namespace vqz {

void PreprocessedText::AppendMacro(std::string_view value, const std::string* file, int32_t line) {
    // An empty value adds no run, since a run without characters would share its start with the
    // next run.
    if (value.empty()) return;
    runs_.push_back({static_cast<int32_t>(chars_.size()), line, Run::kMacro, FileNumber(file)});
    chars_.append(value);
}

void PreprocessedText::Truncate(std::size_t size) {
    if (size >= chars_.size()) return;
    // Runs starting at or past size lose every character and are dropped; the run holding size - 1
    // stays, since its end is taken from the text's length.
    chars_.resize(size);
    while (!runs_.empty() && static_cast<std::size_t>(runs_.back().start) >= size) runs_.pop_back();
}

CPrepare PreprocessedText::AtOtherRun(std::size_t index, std::size_t& hint) const {
    const auto at = static_cast<int32_t>(index);
    const auto holds = [&](std::size_t run) {
        return run < runs_.size() && runs_[run].start <= at &&
               (run + 1 == runs_.size() || at < runs_[run + 1].start);
    };
    if (!holds(hint)) {
        if (holds(hint + 1)) {
            ++hint;
        } else if (hint > 0 && holds(hint - 1)) {
            --hint;
        } else {
            // A binary search finds the last run starting at or before index: for starts 0, 4, 9
            // and index 5 it lands on run 1.
            const auto next = std::upper_bound(runs_.begin(), runs_.end(), at,
                                               [](int32_t i, const Run& run) { return i < run.start; });
            hint = static_cast<std::size_t>(next - runs_.begin()) - 1;
        }
    }
    return Record(runs_[hint], at);
}

}  // namespace vqz
