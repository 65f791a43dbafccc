#include "storage_xml/SessionTextBound.h"

#include "storage_xml/SessionFileForm.h"
#include "storage_xml/SessionSave.h"

namespace vqz::storage {
namespace {

constexpr std::size_t kByteOrderMarkSize = 3;

// Blanks, and the NUL bytes a power loss leaves where blocks were not written (a repair cuts
// them).
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// A byte that may begin an element's name: "<" and such a byte open an element, or are kept as
// they are (in a comment, a CDATA section).
bool BeginsName(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

void TextSizeCounter::Feed(std::string_view bytes) {
    static constexpr std::string_view kEventOpen = "<Event_";
    static_assert(kEventOpen.substr(1) == kEventTagPrefix);
    for (const char c : bytes) {
        // Where the last event's opening tag begins.
        if (c == '<') {
            eventMatched_ = 1;
            countBeforeTag_ = counted_;
        } else if (eventMatched_ > 0 && eventMatched_ < kEventOpen.size() && c == kEventOpen[eventMatched_]) {
            if (++eventMatched_ == kEventOpen.size()) {
                beforeLastEvent_ = countBeforeTag_;
                anyEvent_ = true;
            }
        } else {
            eventMatched_ = 0;
        }

        if (afterLt_ && BeginsName(c)) counted_ += 2;
        afterLt_ = false;
        if (c == '<') {
            state_ = State::Markup;
            afterLt_ = true;
            continue;
        }
        switch (state_) {
        case State::Markup:
            if (c == '>') state_ = State::Text;
            break;
        case State::Reference:
            if (c == ';') state_ = State::Text;
            break;
        case State::Text:
            if (c == '&') state_ = State::Reference;
            else if (!IsBlank(c)) ++counted_;
            break;
        }
    }
}

std::size_t TextSizeCounter::Least() const {
    const std::size_t counted = anyEvent_ ? beforeLastEvent_ : counted_;
    return counted > kByteOrderMarkSize ? counted - kByteOrderMarkSize : 0;
}

std::size_t LeastTextSize(const LockedFile& file) {
    TextSizeCounter counter;
    ReadInPieces(file, [&](std::string_view piece) {
        counter.Feed(piece);
        return true;
    });
    return counter.Least();
}

}  // namespace vqz::storage
