#pragma once
// What a listing needs of a session file in any form (indented by hand, written by another
// program), read in pieces: the file without the elements a listing leaves out, so that it
// costs the session's fields and the element being read, not the file's size.
//
// Left out are the events (the children of a LogFile's Session whose names begin with "Event")
// and every other child of the document element but a LogFile's Session. Each is checked as it
// ends: it must be exactly one well-formed element, as the parser reads it; what is kept is
// parsed by the caller as the file would be. Together that is the test the whole file would
// have passed, and the tree the caller gets is the whole file's without those elements.
//
// The scan gives up on what it does not follow (a NUL byte, a DOCTYPE with declarations of its
// own, markup it does not know, an end tag that closes another element, an element left out
// that does not parse): the file is then read whole, which reports or repairs it.
#include <cstddef>
#include <string>
#include <string_view>

namespace vqz::storage {

class SessionHeadScan {
public:
    // Takes the next bytes of the file; false once the scan has given up.
    bool Feed(std::string_view piece);
    // Whether the whole file was scanned: every element opened before the end closed.
    bool Finish();
    // The file without the elements left out.
    const std::string& Head() const { return head_; }

private:
    // How many bytes of the markup at pending_[at] make one whole item, or 0 while more bytes
    // are needed; gives up (and answers 0) on markup the scan does not follow.
    std::size_t MarkupSize(std::size_t at);
    void Take(std::string_view item, bool startTag, bool endTag);
    void StartTag(std::string_view item);
    void EndTag(std::string_view item);
    void CheckLeftOut();
    bool GiveUp();

    bool going_ = true;
    std::string pending_;            // bytes not scanned yet: an item a piece's end cut off
    std::size_t resume_ = 0;         // where the search for that item's end goes on
    char quote_ = 0;                 // the quote of a value that item's end was in, if any
    std::string head_;               // what is kept
    std::size_t open_ = 0;           // the kept elements open at this point
    std::string rootName_;           // the document element's name, once it is open
    std::string leftOut_;            // the element being left out, as far as it was read
    std::string leftOutName_;
    std::size_t leftOutDepth_ = 0;   // its elements open at this point; 0 when none is left out
};

}  // namespace vqz::storage
