#pragma once
// The end of a session file, where events are appended. A file the writer produced starts
// with kSessionFileHead and ends in kSessionFileTail; an event goes in place of the closing
// tags, followed by them again, in one write and one flush. A crash during that write can leave
// the file cut or torn there; such a tail is repaired under the file's exclusive lock before
// anything reads or appends: the file is cut back to the end of its last complete event and
// the closing tags are written again.
#include "storage_xml/AppendPoints.h"
#include "storage_xml/SessionLocks.h"

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vqz::storage {

inline constexpr std::string_view kSessionFileHead =
    "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session>";

// What a session file's bytes are: exactly as the writer writes them (they end in
// kSessionFileTail and serialise back to the same bytes), other well-formed XML, or broken.
enum class FileForm { AsWritten, Other, Broken };
// Parses the bytes into doc; `scratch` is working space.
FileForm FormOf(const std::string& bytes, pugi::xml_document& doc, std::string& scratch);

// Whether the bytes may be a writer's file whose last append was cut short: they start with
// kSessionFileHead but do not end in kSessionFileTail, or hold a NUL byte (blocks a power loss
// left unwritten).
bool LooksTorn(std::string_view bytes);

// Repairs the locked file (its bytes given) when it is a writer's file with a torn tail: the
// bytes up to the end of its last complete event (or of the session's fields), then the
// closing tags, flushed to disk; `bytes` then holds the repaired file and `doc` its document.
// At most the one event the torn append was writing goes. False, with nothing changed, when
// the bytes are no such file. Throws StorageError when the repair cannot be written.
bool RepairTornTail(const LockedFile& file, std::string& bytes, pugi::xml_document& doc, std::string& scratch);

// Whether the locked file still ends in the bytes an append point noted (its seal and the
// closing tags).
bool TailIsAsNoted(const LockedFile& file, const AppendPoint& point);

// Writes `bytes` (an event and the closing tags) over the closing tags of the locked file,
// whose size is `size`, and flushes the file's data to disk. When the write fails (a full
// disk), the closing tags are put back and the file is as before; throws StorageError with
// the reason.
void WriteOverTail(const LockedFile& file, off_t size, std::string_view bytes);

}  // namespace vqz::storage
