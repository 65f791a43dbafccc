#include "storage_xml/SessionTail.h"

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

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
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

// Writes all bytes at the offset; 0 or the errno.
int WriteAllAt(int fd, std::string_view bytes, off_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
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
    if (!EndsWith(bytes, kSessionFileTail) || std::memchr(bytes.data(), '\0', bytes.size())) return FileForm::Other;
    SerializeXml(doc, scratch);
    return scratch == bytes ? FileForm::AsWritten : FileForm::Other;
}

bool LooksTorn(std::string_view bytes) {
    return bytes.substr(0, kSessionFileHead.size()) == kSessionFileHead &&
           (!EndsWith(bytes, kSessionFileTail) || std::memchr(bytes.data(), '\0', bytes.size()));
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
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(file.Fd(), end.data() + done, length - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return end.compare(0, point.seal.size(), point.seal) == 0 && EndsWith(end, kSessionFileTail);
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
