#include "storage_xml/WriterForm.h"

#include "storage_xml/AppendPoints.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vqz::storage {
namespace {

// Reads the writer's elements one after the other from a position. Once the bytes end inside
// what was expected, the reader is Ended (all read so far fits); once they differ, Mismatch.
class FormReader {
public:
    enum class State { Going, Ended, Mismatch };

    FormReader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    State GetState() const { return state_; }
    bool Going() const { return state_ == State::Going; }
    std::size_t At() const { return at_; }

    void Literal(std::string_view text) {
        if (!Going()) return;
        const std::string_view rest = bytes_.substr(at_, text.size());
        if (rest != text.substr(0, rest.size())) state_ = State::Mismatch;
        else if (rest.size() < text.size()) state_ = State::Ended;
        else at_ += text.size();
    }

    // A decimal number as the writer writes a 32-bit one: an optional '-', no leading zero.
    std::optional<std::int64_t> Number() {
        if (!Going()) return std::nullopt;
        std::size_t i = at_;
        const bool negative = i < bytes_.size() && bytes_[i] == '-';
        if (negative) ++i;
        const std::size_t first = i;
        std::int64_t value = 0;
        for (; i < bytes_.size() && bytes_[i] >= '0' && bytes_[i] <= '9'; ++i) {
            value = value * 10 + (bytes_[i] - '0');
            if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return Fail();
        }
        if (i == bytes_.size()) return End();
        if (i == first || (bytes_[first] == '0' && i - first > 1) || (negative && value == 0)) return Fail();
        value = negative ? -value : value;
        if (value > std::numeric_limits<std::int32_t>::max()) return Fail();
        at_ = i;
        return value;
    }

    // A number that must be `expected`.
    void NumberThatIs(std::int64_t expected) {
        const std::optional<std::int64_t> n = Number();
        if (n && *n != expected) state_ = State::Mismatch;
    }

    // <Name/> for an empty text, else <Name>text</Name>.
    void Field(std::string_view name) {
        Literal("<");
        Literal(name);
        if (!Going()) return;
        if (at_ == bytes_.size()) {
            state_ = State::Ended;
            return;
        }
        if (bytes_[at_] == '/') {
            Literal("/>");
            return;
        }
        Literal(">");
        Text();
        Literal("</");
        Literal(name);
        Literal(">");
    }

private:
    std::nullopt_t Fail() {
        state_ = State::Mismatch;
        return std::nullopt;
    }
    std::nullopt_t End() {
        state_ = State::Ended;
        return std::nullopt;
    }

    // A non-empty text: no '<', no control byte but TAB.
    void Text() {
        if (!Going()) return;
        std::size_t i = at_;
        for (; i < bytes_.size() && bytes_[i] != '<'; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[i]);
            if (byte < 0x20 && byte != '\t') {
                Fail();
                return;
            }
        }
        if (i == bytes_.size()) End();
        else if (i == at_) Fail();
        else at_ = i;
    }

    std::string_view bytes_;
    std::size_t at_;
    State state_ = State::Going;
};

// A record's fields as the rows give them. Each number read goes into numbers; one whose
// expected value is given must be that value.
template <std::size_t N>
using Numbers = std::array<std::optional<std::int64_t>, N>;

template <std::size_t N>
Numbers<N> ReadRecord(FormReader& r, const FieldForm (&fields)[N], const Numbers<N>& expected) {
    Numbers<N> numbers;
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].kind == FieldKind::Text) {
            r.Field(fields[i].name);
            continue;
        }
        r.Literal("<");
        r.Literal(fields[i].name);
        r.Literal(">");
        if (expected[i]) r.NumberThatIs(*expected[i]);
        else numbers[i] = r.Number();
        if (expected[i] && r.Going()) numbers[i] = expected[i];
        r.Literal("</");
        r.Literal(fields[i].name);
        r.Literal(">");
    }
    return numbers;
}

// The session's fields after kSessionFileHead; the session's ID.
std::optional<std::int64_t> ReadFields(FormReader& r) {
    r.Literal(kSessionFileHead);
    const Numbers<kSessionFieldCount> numbers = ReadRecord(r, kSessionFields, {});
    return r.Going() ? numbers[kId] : std::nullopt;
}

// One event; its number, which must be `expected` when that is given, as its SessID must be
// `sessionId`.
std::optional<std::int64_t> ReadEvent(FormReader& r, std::optional<std::int64_t> expected,
                                      std::optional<std::int64_t> sessionId) {
    r.Literal("<");
    r.Literal(kEventTagPrefix);
    std::optional<std::int64_t> n;
    if (expected) {
        r.NumberThatIs(*expected);  // another number is no beginning of this event
        if (r.Going()) n = expected;
    } else {
        n = r.Number();
    }
    r.Literal(">");
    Numbers<kEventFieldCount> expectedFields;
    expectedFields[kEvnId] = n;
    expectedFields[kSessId] = sessionId;
    ReadRecord(r, kEventFields, expectedFields);
    r.Literal("</");
    r.Literal(kEventTagPrefix);
    if (n) r.NumberThatIs(*n);
    r.Literal(">");
    return r.Going() ? n : std::nullopt;
}

// The writer's fields and the complete events after them: the session's ID (nothing when the
// fields are not the writer's), the largest event number (0 without events) and where the
// complete events end.
struct WholeEvents {
    std::optional<std::int64_t> id;
    std::int64_t last = 0;
    std::size_t end = 0;
};

WholeEvents ReadWholeEvents(std::string_view bytes) {
    FormReader r(bytes, 0);
    WholeEvents read;
    read.id = ReadFields(r);
    if (!read.id) return read;
    read.end = r.At();
    for (;;) {
        FormReader event(bytes, read.end);
        const std::optional<std::int64_t> n = ReadEvent(event, std::nullopt, std::nullopt);
        if (!n) break;
        read.last = std::max(read.last, *n);
        read.end = event.At();
    }
    return read;
}

// Whether the bytes are a beginning of what one append writes: the event numbered `n`, then
// the closing tags.
bool BeginsOneAppend(std::string_view bytes, std::int64_t n, std::int64_t sessionId) {
    FormReader r(bytes, 0);
    ReadEvent(r, n, sessionId);
    r.Literal(kSessionFileTail);
    return r.GetState() == FormReader::State::Ended || (r.Going() && r.At() == bytes.size());
}

}  // namespace

bool IsInWriterForm(std::string_view bytes) {
    const WholeEvents read = ReadWholeEvents(bytes);
    return read.id && bytes.substr(read.end) == kSessionFileTail;
}

bool WriterFormScan::Feed(std::string_view piece) {
    if (stage_ == Stage::NotTheWriters) return false;
    pending_.append(piece);
    // An element longer than a piece is read again only each time the bytes held have doubled,
    // so that a huge one costs a few passes, not one per piece.
    if (pending_.size() >= scanAt_) Scan();
    return stage_ != Stage::NotTheWriters;
}

bool WriterFormScan::Finish() {
    if (stage_ != Stage::NotTheWriters) Scan();
    return stage_ == Stage::Tail && pending_ == kSessionFileTail;
}

void WriterFormScan::Scan() {
    scanAt_ = 0;
    if (stage_ == Stage::Fields) {
        FormReader r(pending_, 0);
        ReadFields(r);
        if (r.GetState() == FormReader::State::Mismatch) {
            stage_ = Stage::NotTheWriters;
            return;
        }
        if (r.GetState() == FormReader::State::Ended) {
            scanAt_ = 2 * pending_.size();
            return;
        }
        fields_.assign(pending_, 0, r.At());
        pending_.erase(0, r.At());
        stage_ = Stage::Events;
    }
    if (stage_ == Stage::Events) {
        std::size_t at = 0;
        for (;;) {
            FormReader event(pending_, at);
            ReadEvent(event, std::nullopt, std::nullopt);
            if (!event.Going()) {
                pending_.erase(0, at);
                if (event.GetState() == FormReader::State::Ended) {
                    scanAt_ = 2 * pending_.size();
                    return;
                }
                stage_ = Stage::Tail;  // no event: the closing tags follow, or the file is no writer's
                break;
            }
            at = event.At();
        }
    }
    if (pending_.size() > kSessionFileTail.size() || !kSessionFileTail.starts_with(pending_))
        stage_ = Stage::NotTheWriters;
}

TornTail FindTornTail(std::string_view bytes) {
    const WholeEvents read = ReadWholeEvents(bytes);
    if (!read.id) return {0, "its session fields are not as the writer writes them"};
    const std::int64_t last = read.last;
    const std::optional<std::int64_t> id = read.id;
    const std::size_t keep = read.end;
    // A power loss leaves the blocks it did not write as NUL bytes.
    std::string_view rest = bytes.substr(keep);
    while (!rest.empty() && rest.back() == '\0') rest.remove_suffix(1);
    // The last event is whole and its closing tags are cut.
    if (kSessionFileTail.starts_with(rest)) return {keep, {}};
    // The write may have stopped inside the old closing tags, which then keep their other bytes.
    for (std::size_t k = 0; k <= std::min(rest.size(), kSessionFileTail.size()); ++k)
        if (rest.substr(k) == kSessionFileTail.substr(k) && BeginsOneAppend(rest.substr(0, k), last + 1, *id))
            return {keep, {}};
    if (BeginsOneAppend(rest, last + 1, *id)) return {keep, {}};
    return {0, "the " + std::to_string(bytes.size() - keep) + " bytes after its last complete event are no " +
                   "beginning of one event as the writer writes it"};
}

std::optional<std::int32_t> EventsAppendedAfter(std::string_view bytes, std::int32_t lastEvent,
                                                std::int32_t sessionId) {
    std::int64_t last = lastEvent;
    std::size_t at = 0;
    while (bytes.size() - at > kSessionFileTail.size()) {
        FormReader r(bytes, at);
        if (!ReadEvent(r, last + 1, sessionId)) return std::nullopt;
        last += 1;
        at = r.At();
    }
    if (bytes.substr(at) != kSessionFileTail) return std::nullopt;
    return static_cast<std::int32_t>(last);
}

}  // namespace vqz::storage
