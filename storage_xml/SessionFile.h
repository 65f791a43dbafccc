#pragma once
// Reading one session file of the data folder.
#include "storage_xml/SessionFileForm.h"
#include "storage_xml/StorageError.h"

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace vqz::storage {

// A name that looks like a session file but is none: a symbolic link (session files are never
// read or written through one), no regular file (a FIFO, a device, a folder) or larger than
// kMaxSessionFileSize. A command on that session fails; a listing
// leaves the entry out.
class NotASessionFile : public StorageError {
public:
    using StorageError::StorageError;
};

// The file's bytes, read under its shared lock and parsed into doc, or nothing when no such file
// exists (also when it vanished just now). A read never changes a file that parses; one that an
// append a crash cut short left torn is repaired (see ParseOrRepair), and what was cut is noted.
// Throws NotASessionFile as above, and StorageError for a file that cannot be read or parsed.
// Never blocks on opening.
std::optional<std::string> ReadSessionFile(const std::string& path, pugi::xml_document& doc, Notes& notes);

// What a listing reads of a session file, in pieces under the file's shared lock, so that it
// costs the session's fields, not the file's size: a document with the file's fields and without
// its events. For a file in the writer's form, its bytes up to the end of its session's fields
// followed by the closing tags; for a file in any other form, the file without the elements a
// listing leaves out, each checked (SessionHeadScan.h). Nothing when no such file exists;
// WholeFileNeeded for a file that is torn or malformed (or that the scan does not follow), which
// is then read (and repaired, or reported) whole. Throws NotASessionFile and StorageError as
// ReadSessionFile does.
struct SessionFields {
    enum class Found { NoFile, Fields, WholeFileNeeded };
    Found found = Found::NoFile;
    std::string bytes;
};
SessionFields ReadSessionFields(const std::string& path);

}  // namespace vqz::storage
