#include "storage_xml/SessionFile.h"

#include "storage_xml/SessionHeadScan.h"
#include "storage_xml/SessionLocks.h"
#include "storage_xml/SessionSave.h"
#include "storage_xml/SessionTail.h"
#include "storage_xml/WriterForm.h"
#include "storage_xml/XmlText.h"

namespace vqz::storage {

std::optional<std::string> ReadSessionFile(const std::string& path, pugi::xml_document& doc, Notes& notes) {
    std::string bytes;
    std::string scratch;
    {
        const std::optional<LockedFile> file = LockedFile::Open(path, LockMode::Shared);
        if (!file) return std::nullopt;
        ReadLockedFile(*file, bytes);
        if (ParsesAsXml(doc, bytes)) return bytes;
        // Refused here, with the reason, when the damage is no torn append.
        Notes none;
        ParseOrRepair(path, bytes, doc, scratch, nullptr, {}, none);
    }
    // A torn append is repaired under the exclusive lock, once that is held, from the file as it
    // is then. A file this process may not write (or a read-only disk) is answered repaired
    // all the same; the repair is written by the first command that can.
    std::optional<LockedFile> file;
    try {
        file = LockedFile::Open(path, LockMode::Exclusive);
    } catch (const NotASessionFile&) {
        throw;
    } catch (const StorageError& e) {
        const std::optional<LockedFile> shared = LockedFile::Open(path, LockMode::Shared);
        if (!shared) return std::nullopt;
        ReadLockedFile(*shared, bytes);
        ParseOrRepair(path, bytes, doc, scratch, nullptr, e.what(), notes);
        return bytes;
    }
    if (!file) return std::nullopt;
    ReadLockedFile(*file, bytes);
    ParseOrRepair(path, bytes, doc, scratch, &*file, {}, notes);
    return bytes;
}

SessionFields ReadSessionFields(const std::string& path) {
    const std::optional<LockedFile> file = LockedFile::Open(path, LockMode::Shared);
    if (!file) return {};
    RefuseOversized(*file);
    WriterFormScan scan;
    bool writers = true;
    ReadInPieces(*file, [&](std::string_view piece) { return writers = scan.Feed(piece); });
    if (writers && scan.Finish()) return {SessionFields::Found::Fields, scan.Fields() + std::string(kSessionFileTail)};
    SessionHeadScan head;
    ReadInPieces(*file, [&](std::string_view piece) { return head.Feed(piece); });
    if (!head.Finish()) return {SessionFields::Found::WholeFileNeeded, {}};
    return {SessionFields::Found::Fields, head.Head()};
}

}  // namespace vqz::storage
