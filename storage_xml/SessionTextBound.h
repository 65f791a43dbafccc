#pragma once
// How long a session file's text is at least, found without parsing or holding the file, so
// that a text that cannot fit its reply is refused before the file is read whole.
#include "storage_xml/SessionLocks.h"

#include <cstddef>
#include <string_view>

namespace vqz::storage {

// Counts, over a file's bytes fed in pieces, what its text (the file as the XML writer writes
// it again, without CR and LF) holds at least: every byte of character data that is no blank
// and no reference (a reference may stand for a line break), and two bytes for each "<" that
// begins a name (a tag that opens an element: "<a></a>" is written "<a/>"), minus a byte order
// mark. Comments, processing
// instructions, CDATA and a DOCTYPE count only where they look like tags; the writer keeps them.
// The last event begun is left out, since a torn append there is cut by the repair.
class TextSizeCounter {
public:
    void Feed(std::string_view bytes);
    std::size_t Least() const;

private:
    enum class State { Text, Reference, Markup };
    State state_ = State::Text;
    std::size_t counted_ = 0;
    std::size_t beforeLastEvent_ = 0;
    std::size_t countBeforeTag_ = 0;
    std::size_t eventMatched_ = 0;  // bytes of "<Event_" matched so far
    bool afterLt_ = false;
    bool anyEvent_ = false;
};

// The least size of the locked file's text (see TextSizeCounter), read in pieces of 64 KiB.
// Throws StorageError when the file cannot be read.
std::size_t LeastTextSize(const LockedFile& file);

}  // namespace vqz::storage
