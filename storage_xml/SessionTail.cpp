/*
 * Decides whether a session file's bytes parse and are exactly the writer's, cuts back and closes
 * again a file that an interrupted append tore, checks a noted append point against the file's
 * current end, and writes an appended event over the closing tags. CloseAt is the shared last
 * step: the tags are written, the file is cut just past them, and the data is flushed.
 */
#include "storage_xml/SessionTail.h"

#include "storage_xml/OpenFile.h"
#include "storage_xml/WriterForm.h"
#include "storage_xml/XmlText.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vqz::storage {
namespace {

// The closing tags written at `at` over what stood there; 0 or the errno.
int CloseAt(int fd, off_t at) {
    if (const int error = WriteAllAt(fd, kSessionFileTail, at)) return error;
    // Cutting after the write drops anything that stood past the tags: with `at` at 1000, the file
    // ends at 1000 plus the size of the tags.
    if (::ftruncate(fd, at + static_cast<off_t>(kSessionFileTail.size())) != 0) return errno;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// A torn file cut back to `keep` and closed again. It is cut first, so that a crash during the
// repair leaves a file that is torn the same way, never one that parses with bytes after its
// closing tags.
int WriteRepair(int fd, std::size_t keep) {
    if (::ftruncate(fd, static_cast<off_t>(keep)) != 0) return errno;
    return CloseAt(fd, static_cast<off_t>(keep));
}

std::string ParseFailure(const std::string& path, const std::string& bytes) {
    pugi::xml_document doc;
    try {
        ParseXml(doc, bytes, path);
    } catch (const StorageError& e) {
        return e.what();
    }
    // Reached when the parser this message comes from accepts bytes that ParsesAsXml refused; the
    // message then names the offset of the first NUL byte.
    return path + " is not well-formed XML: it holds a NUL byte at offset " +
           std::to_string(bytes.find('\0'));
}

}  // namespace

bool IsAsWritten(const std::string& bytes, const pugi::xml_document& doc, std::string& scratch) {
    // The cheap check runs first; only bytes it accepts pay for a serialisation and a
    // byte-for-byte comparison.
    if (!IsInWriterForm(bytes)) return false;
    SerializeXml(doc, scratch);
    return scratch == bytes;
}

FileForm FormOf(const std::string& bytes, pugi::xml_document& doc, std::string& scratch) {
    if (!ParsesAsXml(doc, bytes)) return FileForm::Broken;
    return IsAsWritten(bytes, doc, scratch) ? FileForm::AsWritten : FileForm::Other;
}

void ParseOrRepair(const std::string& path, std::string& bytes, pugi::xml_document& doc, std::string& scratch,
                   const LockedFile* writable, std::string_view unwritable, Notes& notes) {
    if (ParsesAsXml(doc, bytes)) return;
    TornTail torn = FindTornTail(bytes);
    std::string repaired;
    if (torn.refusal.empty()) {
        repaired.assign(bytes, 0, torn.keep);
        repaired += kSessionFileTail;
        // FormOf parses the repaired bytes into doc, so on success doc already holds what the
        // caller gets. A repair that would not serialise back to itself is refused.
        if (FormOf(repaired, doc, scratch) != FileForm::AsWritten)
            torn.refusal = "its events are not as the writer writes them";
    }
    if (!torn.refusal.empty())
        throw StorageError(ParseFailure(path, bytes) + "; it is no append a crash cut short (" + torn.refusal +
                           "), so it is left as it is");
    const std::string what = path + " was torn by an append a crash cut short: the " +
                             std::to_string(bytes.size() - torn.keep) + " byte(s) after its last complete event";
    bytes.swap(repaired);
    // With no writable descriptor, error stays 0, yet the second note is taken, giving
    // `unwritable` as the reason.
    const int error = writable ? WriteRepair(writable->Fd(), torn.keep) : 0;
    if (writable && error == 0) {
        notes.push_back(what + " were cut and its closing tags written again");
        return;
    }
    notes.push_back(what + " are left out of this answer; the file cannot be repaired now (" +
                    (writable ? std::string(std::strerror(error)) : std::string(unwritable)) +
                    ") and is repaired when it can be written");
}

std::optional<AppendPoint> CheckTail(const LockedFile& file, const AppendPoint& noted, std::string& scratch) {
    const FileIdentity& now = file.Identity();
    if (now.device != noted.identity.device || now.inode != noted.identity.inode) return std::nullopt;
    // The read starts where the noted seal and closing tags began: a noted size of 10000, tags of
    // 20 bytes and a seal of 30 start it at 9950, and it runs to the current end.
    const off_t from = noted.identity.size - static_cast<off_t>(kSessionFileTail.size() + noted.seal.size());
    if (from < 0 || now.size < noted.identity.size) return std::nullopt;
    const auto length = static_cast<std::size_t>(now.size - from);
    scratch.resize(length);
    if (ReadAllAt(file.Fd(), scratch.data(), length, from) != static_cast<ssize_t>(length)) return std::nullopt;
    if (scratch.compare(0, noted.seal.size(), noted.seal) != 0) return std::nullopt;
    // The identity is the same as noted, so nothing was appended, and the file must still end with
    // the closing tags.
    if (now == noted.identity) return scratch.ends_with(kSessionFileTail) ? std::optional(noted) : std::nullopt;
    // Changed, yet no longer: written over in place, not appended to.
    if (now.size == noted.identity.size) return std::nullopt;
    const std::optional<std::int32_t> last = EventsAppendedAfter(
        std::string_view(scratch).substr(noted.seal.size()), noted.lastEvent, noted.sessionId);
    if (!last) return std::nullopt;
    // The point moves to the file as it is now: its last event is the newest one appended, and its
    // seal is taken from the end just read.
    return AppendPoint{now, *last, noted.sessionId, SealOf(scratch)};
}

void WriteOverTail(const LockedFile& file, off_t size, std::string_view bytes) {
    const off_t at = size - static_cast<off_t>(kSessionFileTail.size());
    if (const int error = WriteAllAt(file.Fd(), bytes, at)) {
        // Whatever part was written goes again; a failure here leaves a torn tail, which the
        // next command on the file repairs.
        CloseAt(file.Fd(), at);
        throw StorageError("cannot append an event to " + file.Path() + ": " + std::strerror(error));
    }
    if (::fdatasync(file.Fd()) != 0)
        throw StorageError("cannot flush " + file.Path() + " to disk: " + std::strerror(errno));
}

}  // namespace vqz::storage
