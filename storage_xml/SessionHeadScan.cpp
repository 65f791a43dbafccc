#include "storage_xml/SessionHeadScan.h"

#include "storage_xml/SessionFileForm.h"
#include "storage_xml/XmlText.h"

#include <algorithm>
#include <array>

namespace vqz::storage {
namespace {

constexpr std::string_view kNameEnds = " \t\r\n/>";
constexpr std::size_t kKeptCapacity = 1 << 20;  // what an element left out may leave allocated

bool SelfClosing(std::string_view tag) {
    return tag.size() >= 3 && tag[tag.size() - 2] == '/';
}

}  // namespace

bool SessionHeadScan::GiveUp() {
    going_ = false;
    std::string().swap(pending_);
    std::string().swap(head_);
    std::string().swap(leftOut_);
    open_ = 0;
    return false;
}

bool SessionHeadScan::Feed(std::string_view piece) {
    if (!going_) return false;
    if (piece.find('\0') != std::string_view::npos) return GiveUp();  // torn: the repair reads it
    pending_.append(piece);
    std::size_t at = 0;
    while (going_ && at < pending_.size()) {
        const std::string_view rest = std::string_view(pending_).substr(at);
        if (rest[0] != '<') {
            const std::size_t text = std::min(rest.find('<'), rest.size());
            Take(rest.substr(0, text), false, false);
            at += text;
            continue;
        }
        const std::size_t size = MarkupSize(at);
        if (size == 0) break;
        const char kind = rest[1];
        Take(rest.substr(0, size), kind != '/' && kind != '?' && kind != '!', kind == '/');
        at += size;
        resume_ = 0;
        quote_ = 0;
    }
    if (going_) pending_.erase(0, at);
    return going_;
}

bool SessionHeadScan::Finish() {
    return going_ && pending_.empty() && open_ == 0 && leftOutDepth_ == 0;
}

// A search that a piece's end stopped resumes where it stopped (resume_), so that a long item
// is searched once, however many pieces it spans.
std::size_t SessionHeadScan::MarkupSize(std::size_t at) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    if (rest.size() < 2) return 0;
    const auto until = [&](std::size_t from, std::string_view end) -> std::size_t {
        const std::size_t found = rest.find(end, std::max(from, resume_));
        if (found != std::string_view::npos) return found + end.size();
        resume_ = std::max(from, rest.size() - std::min(rest.size(), end.size() - 1));
        return 0;
    };
    // A tag or a DOCTYPE ends at the first '>' outside a quoted value.
    const auto closingBracket = [&](std::size_t from, bool doctype) -> std::size_t {
        for (std::size_t i = std::max(from, resume_); i < rest.size(); ++i) {
            const char c = rest[i];
            if (quote_) {
                if (c == quote_) quote_ = 0;
            } else if (c == '"' || c == '\'') {
                quote_ = c;
            } else if (c == '>') {
                return i + 1;
            } else if (c == '[' && doctype) {
                GiveUp();  // declarations of its own, which the journal refuses anyway
                return 0;
            }
        }
        resume_ = rest.size();
        return 0;
    };
    switch (rest[1]) {
    case '?':
        return until(2, "?>");
    case '/':
        return until(2, ">");
    case '!': {
        constexpr std::array<std::string_view, 3> kOpenings = {"<!--", "<![CDATA[", "<!DOCTYPE"};
        for (std::string_view opening : kOpenings) {
            if (rest.size() < opening.size() && opening.substr(0, rest.size()) == rest) return 0;
            if (rest.substr(0, opening.size()) != opening) continue;
            if (opening == kOpenings[0]) return until(opening.size(), "-->");
            if (opening == kOpenings[1]) return until(opening.size(), "]]>");
            return closingBracket(opening.size(), true);
        }
        GiveUp();
        return 0;
    }
    default:
        return closingBracket(1, false);
    }
}

void SessionHeadScan::Take(std::string_view item, bool startTag, bool endTag) {
    if (leftOutDepth_ > 0) {
        leftOut_.append(item);
        if (startTag && !SelfClosing(item)) ++leftOutDepth_;
        else if (endTag && --leftOutDepth_ == 0) CheckLeftOut();
        return;
    }
    if (startTag) StartTag(item);
    else if (endTag) EndTag(item);
    else head_.append(item);
}

// The document element and what a listing reads are kept: a LogFile's Sessions and, in a
// Session, every element but the events (inside those, everything).
void SessionHeadScan::StartTag(std::string_view item) {
    const std::string_view name = item.substr(1, item.find_first_of(kNameEnds, 1) - 1);
    if (name.empty()) {
        GiveUp();
        return;
    }
    // An element open at the second level is a LogFile's Session: every other is left out.
    const bool leftOut = (open_ == 1 && !(rootName_ == kLogFileTag && name == kSessionTag)) ||
                         (open_ == 2 && IsLeftOutOfListings(name));
    if (leftOut) {
        leftOut_.assign(item);
        leftOutName_.assign(name);
        leftOutDepth_ = SelfClosing(item) ? 0 : 1;
        if (leftOutDepth_ == 0) CheckLeftOut();
        return;
    }
    head_.append(item);
    if (SelfClosing(item)) return;
    if (open_ == 0) rootName_.assign(name);
    ++open_;
}

// Which element an end tag closes is the parser's to check, in what is kept; the scan only counts
// them, so that a deep nest inside a field costs nothing but its bytes.
void SessionHeadScan::EndTag(std::string_view item) {
    if (open_ == 0) {
        GiveUp();  // malformed: read whole, the parser says where
        return;
    }
    head_.append(item);
    --open_;
}

void SessionHeadScan::CheckLeftOut() {
    if (!IsOneElement(leftOut_, leftOutName_)) {
        GiveUp();
        return;
    }
    leftOut_.clear();
    if (leftOut_.capacity() > kKeptCapacity) std::string().swap(leftOut_);
}

}  // namespace vqz::storage
