#pragma once
// The end of a session file, where events are appended (see WriterForm.h for the file's form):
// whether a file parses and is the writer's, the repair of an append a crash cut short, the
// check of a noted append point against the file, and the append's one write.
#include "storage_xml/AppendPoints.h"
#include "storage_xml/SessionLocks.h"
#include "storage_xml/StorageError.h"

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vqz::storage {

// Whether bytes parsed into doc are exactly as the writer writes them: the repair's reader
// accepts them whole (IsInWriterForm) and they serialise back to the same bytes. Only such a
// file takes an event in place.
bool IsAsWritten(const std::string& bytes, const pugi::xml_document& doc, std::string& scratch);

// What a session file's bytes are: exactly as the writer writes them (see IsAsWritten), other well-formed XML, or bytes that
// do not parse (a NUL byte, which XML cannot hold, included).
enum class FileForm { AsWritten, Other, Broken };
// Parses the bytes into doc; `scratch` is working space.
FileForm FormOf(const std::string& bytes, pugi::xml_document& doc, std::string& scratch);

// Bytes of a session file (read under its lock) that may not parse, made readable: nothing to do
// for bytes that parse (doc then holds them). Bytes that do not parse are repaired when they are
// a torn append (see WriterForm.h): `bytes` and doc become the file without the torn part, and
// the repair is written to the file when `writable` is an exclusively locked descriptor of it
// (else, for the reason `unwritable`, or when the write fails, it holds for this read only).
// Either way one note says what was cut. Other bytes throw StorageError with the parse error and why they were no torn append;
// nothing is written then.
void ParseOrRepair(const std::string& path, std::string& bytes, pugi::xml_document& doc, std::string& scratch,
                   const LockedFile* writable, std::string_view unwritable, Notes& notes);

// Whether the file's end is still the writer's since the append point was noted: the noted seal
// where it stood, then only whole events appended by a writer after it (another process
// appending in turn), then the closing tags. Reads the file's end, never all of it. The point,
// brought up to the file as it is now, or nothing.
std::optional<AppendPoint> CheckTail(const LockedFile& file, const AppendPoint& noted, std::string& scratch);

// Writes `bytes` (an event and the closing tags) over the closing tags of the locked file,
// whose size is `size`, and flushes the file's data to disk. When the write fails (a full
// disk), the closing tags are put back and the file is as before; throws StorageError with
// the reason.
void WriteOverTail(const LockedFile& file, off_t size, std::string_view bytes);

}  // namespace vqz::storage
