#include "storage_xml/SessionTail.h"

#include "storage_xml/OpenFile.h"
#include "storage_xml/StorageError.h"
#include "storage_xml/XmlText.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vqz::storage {
namespace {

// A torn append leaves at most its own event incomplete: the end of the last complete event
// is among the last few places where one could end.
constexpr int kMaxRepairAttempts = 8;

// Whether the bytes end in the closing tags and hold no NUL, as every file the writer made.
bool EndsAsWritten(std::string_view bytes) {
    return bytes.ends_with(kSessionFileTail) && !std::memchr(bytes.data(), '\0', bytes.size());
}

// The end of the closing tag at `at` when it is one after which a session file may be cut:
// "</Event_" with digits, or "</DateTime>" (the last field of the session).
std::optional<std::size_t> CutAfterTag(std::string_view bytes, std::size_t at) {
    const std::string_view rest = bytes.substr(at);
    static constexpr std::string_view kDateTime = "</DateTime>";
    static constexpr std::string_view kEvent = "</Event_";
    if (rest.substr(0, kDateTime.size()) == kDateTime) return at + kDateTime.size();
    if (rest.substr(0, kEvent.size()) != kEvent) return std::nullopt;
    std::size_t i = kEvent.size();
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) ++i;
    if (i == kEvent.size() || i >= rest.size() || rest[i] != '>') return std::nullopt;
    return at + i + 1;
}

// The closing tags at `at`, the file ending with them, on disk; 0 or the errno.
int CloseAt(int fd, off_t at) {
    if (const int error = WriteAllAt(fd, kSessionFileTail, at)) return error;
    if (::ftruncate(fd, at + static_cast<off_t>(kSessionFileTail.size())) != 0) return errno;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

}  // namespace

FileForm FormOf(const std::string& bytes, pugi::xml_document& doc, std::string& scratch) {
    try {
        ParseXml(doc, bytes, "");
    } catch (const StorageError&) {
        return FileForm::Broken;
    }
    if (!EndsAsWritten(bytes)) return FileForm::Other;
    SerializeXml(doc, scratch);
    return scratch == bytes ? FileForm::AsWritten : FileForm::Other;
}

bool LooksTorn(std::string_view bytes) {
    return bytes.substr(0, kSessionFileHead.size()) == kSessionFileHead && !EndsAsWritten(bytes);
}

bool RepairTornTail(const LockedFile& file, std::string& bytes, pugi::xml_document& doc, std::string& scratch) {
    if (bytes.substr(0, kSessionFileHead.size()) != kSessionFileHead) return false;
    static constexpr std::string_view kEventStart = "<Event_";
    std::string candidate;
    int attempts = 0;
    for (std::size_t at = bytes.rfind("</"); at != std::string::npos && at >= kSessionFileHead.size();
         at = bytes.rfind("</", at - 1)) {
        const std::optional<std::size_t> cut = CutAfterTag(bytes, at);
        if (!cut) continue;
        // Only the event being appended may be cut away; damage before it is no torn tail.
        const std::size_t first = bytes.find(kEventStart, *cut);
        if (first != std::string::npos && bytes.find(kEventStart, first + 1) != std::string::npos) return false;
        if (++attempts > kMaxRepairAttempts) return false;
        candidate.assign(bytes, 0, *cut);
        candidate += kSessionFileTail;
        // The closing tags may stand only at the very end.
        if (candidate.find("</LogFile>") != candidate.size() - std::strlen("</LogFile>")) continue;
        if (FormOf(candidate, doc, scratch) != FileForm::AsWritten) continue;
        if (const int error = CloseAt(file.Fd(), static_cast<off_t>(*cut)))
            throw StorageError("cannot repair the torn end of " + file.Path() + ": " + std::strerror(error));
        bytes.swap(candidate);
        return true;
    }
    return false;
}

bool TailIsAsNoted(const LockedFile& file, const AppendPoint& point) {
    const std::size_t length = point.seal.size() + kSessionFileTail.size();
    if (static_cast<std::size_t>(point.identity.size) < length) return false;
    std::string end(length, '\0');
    const off_t at = point.identity.size - static_cast<off_t>(length);
    if (ReadAllAt(file.Fd(), end.data(), length, at) != static_cast<ssize_t>(length)) return false;
    return end.compare(0, point.seal.size(), point.seal) == 0 && end.ends_with(kSessionFileTail);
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
