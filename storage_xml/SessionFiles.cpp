// The session files: one XML file per session, its events inside.
#include "storage_xml/CXMLBase.h"

#include "platform/Paths.h"
#include "storage_xml/AppendPoints.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/DecimalText.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/SessionFileForm.h"
#include "storage_xml/SessionLocks.h"
#include "storage_xml/SessionSave.h"
#include "storage_xml/SessionTail.h"
#include "storage_xml/SessionTextBound.h"
#include "storage_xml/SessionTemporary.h"
#include "storage_xml/StorageError.h"
#include "storage_xml/WriterForm.h"
#include "storage_xml/XmlText.h"

#include <algorithm>
#include <strings.h>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace vqz::storage {
namespace {

bool EqualNoCase(const char* a, const char* b) {
    return ::strcasecmp(a, b) == 0;
}

constexpr std::int32_t kMaxNumber = std::numeric_limits<std::int32_t>::max();

// A buffer that grew beyond this for one huge file is given back after the call.
constexpr std::size_t kKeptBufferSize = 16u * 1024 * 1024;

// The number an event element's name carries from its seventh character on, if any.
std::optional<std::int32_t> EventNumber(const char* name) {
    if (std::strlen(name) < 7) return std::nullopt;
    return WholeInt(name + 6);
}

// A Session's ID and the largest number among its events (0 without events).
struct SessionNumbers {
    std::int32_t id = 1;
    std::int32_t lastEvent = 0;
};

SessionNumbers NumbersOf(pugi::xml_node session) {
    SessionNumbers numbers;
    for (pugi::xml_node child : session.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), kSessionFields[kId].name) == 0) numbers.id = LeadingInt(ElementText(child));
        else if (std::strstr(child.name(), "Event"))
            numbers.lastEvent = std::max(numbers.lastEvent, EventNumber(child.name()).value_or(numbers.lastEvent));
    }
    return numbers;
}

// A record's fields as the rows of the session file's form give them, with their values in the
// rows' order.
template <std::size_t N>
void AppendRecord(pugi::xml_node parent, const FieldForm (&fields)[N], const std::string (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i) AppendTextElement(parent, fields[i].name, values[i]);
}

pugi::xml_node AppendEvent(pugi::xml_node parent, std::int32_t n, std::int32_t sessionId, std::int32_t eventType,
                           std::int32_t code, const std::string& info, const std::string& dateTime) {
    pugi::xml_node event = parent.append_child((std::string(kEventTagPrefix) + std::to_string(n)).c_str());
    const std::string values[kEventFieldCount] = {std::to_string(n),    std::to_string(sessionId),
                                                  std::to_string(eventType), std::to_string(code),
                                                  info,                 dateTime};
    AppendRecord(event, kEventFields, values);
    return event;
}

// A file is replaced in the writer's encoding; one in another is refused, so that its bytes
// never disagree with its declaration. A file that declares no encoding (no declaration, or one
// without an encoding) is UTF-8 by XML's rule, and is refused as one that declares it.
void RefuseAnotherEncoding(const pugi::xml_document& doc, const std::string& path) {
    const pugi::xml_node declaration = doc.first_child().type() == pugi::node_declaration ? doc.first_child()
                                                                                          : pugi::xml_node();
    const pugi::xml_attribute encoding = declaration.attribute("encoding");
    if (encoding && EqualNoCase(encoding.value(), "Windows-1251")) return;
    const std::string declared = encoding ? "declares the encoding \"" + std::string(encoding.value()) + "\""
                                          : "declares no encoding, so it is UTF-8";
    throw StorageError(path + " " + declared + ", in which no event can be written: it is left as it is");
}

// A file is written again with its comments, processing instructions and DOCTYPE. A DOCTYPE
// with declarations of its own (entities, defaults) is refused: the writer does not apply them,
// so a file written again could mean something else.
void RefuseOwnDeclarations(const pugi::xml_document& doc, const std::string& path) {
    for (pugi::xml_node node : doc.children())
        if (node.type() == pugi::node_doctype && std::strchr(node.value(), '['))
            throw StorageError(path + " has a DOCTYPE with declarations of its own, which a file written again "
                               "would not keep: no event can be written into it, and it is left as it is");
}

// Whether the Session that takes the events is the last thing in its document, so that the
// next event goes right before the file's closing tags.
bool TakesEventsAtTheEnd(pugi::xml_node session) {
    const pugi::xml_node root = session.parent();
    return session && session.first_child() && IsElementNamed(root, kLogFileTag) &&
           root == session.root().last_child() && session == root.last_child();
}

// After a save: where the file's next event goes, when it can go at the file's end.
void NoteAppendPoint(const std::string& file, const FileIdentity& saved, const std::string& bytes,
                     pugi::xml_node session, std::int32_t lastEvent, std::int32_t sessionId) {
    if (TakesEventsAtTheEnd(session) && IsInWriterForm(bytes))
        KnownAppendPoints().Remember(file, {saved, lastEvent, sessionId, SealOf(bytes)});
    else KnownAppendPoints().Forget(file);
}

}  // namespace

std::int32_t CXMLBase::InsertSession(std::int32_t type, const char* param1, const char* param2,
                                     const char* param3, const char* param4, const char* param5,
                                     const char* dateTime) {
    // Past the largest number the search for a free one starts again at 1, so a stray file
    // with a huge number cannot stop the journal.
    const std::int32_t first = LastSessionNumber == kMaxNumber ? 1 : LastSessionNumber + 1;
    const auto stored = [this](SessionField field, const char* text) { return Stored(kSessionFields[field].name, text); };
    std::string values[kSessionFieldCount] = {{},
                                              std::to_string(type),
                                              stored(kParam1, param1),
                                              stored(kParam2, param2),
                                              stored(kParam3, param3),
                                              stored(kParam4, param4),
                                              stored(kParam5, param5),
                                              stored(kSessionDateTime, dateTime)};
    pugi::xml_node session;
    // Each number tried stays used, also when its save fails: the next session gets the next.
    const auto bytesFor = [&](std::int32_t n) -> const std::string& {
        LastSessionNumber = n;
        session = NewLogFile(Document).append_child(kSessionTag);
        values[kId] = std::to_string(n);
        AppendRecord(session, kSessionFields, values);
        SerializeXml(Document, FileBytes);
        return FileBytes;
    };
    const NewSessionFile saved =
        SaveNewSessionFile(first, [this](std::int32_t n) { return SessionFileName(n); }, bytesFor);
    NoteAppendPoint(saved.path, saved.identity, FileBytes, session, 0, saved.number);
    return saved.number;
}

// An event is appended along one path. What it relies on (WriterForm.h): a file in the writer's
// form ends in its last event and the closing tags; an append writes one event and the closing
// tags over the old closing tags and nothing else; a crash can leave only that one write
// unfinished; a file that parses is never cut.
// 1. The session file is locked exclusively (waiting at most kLockWait): nothing else reads,
//    writes or replaces it until the event is on disk.
// 2. Where the event goes. A point this process noted at its last write is checked against the
//    file's end only (CheckTail): it holds when the file is as noted, and also when another
//    process appended whole events to it since. Else the file is read whole: bytes that do not
//    parse are repaired when an append a crash cut short left them torn, and refused, untouched,
//    otherwise (ParseOrRepair); a file in the writer's form whose Session is its last element
//    gives the point.
// 3. With a point, the event and the closing tags go in one write over the old closing tags, and
//    one flush of the file's data. Without one (a file that parses but is not the writer's), the
//    event is added to the file's document and the file replaced whole, in the writer's encoding.
int CXMLBase::InsertEvent(std::int32_t session, std::int32_t eventType, std::int32_t code, const char* info,
                          const char* dateTime) {
    const std::string file = SessionFileName(session);
    const std::string infoText = Stored(kEventFields[kInfo].name, info);
    const std::string dateTimeText = Stored(kEventFields[kEventDateTime].name, dateTime);
    try {
        std::optional<LockedFile> locked = LockedFile::Open(file, LockMode::Exclusive);
        if (!locked) {
            KnownAppendPoints().Forget(file);
            Report("there is no file " + file);
            return 0;
        }
        std::optional<AppendPoint> point = KnownAppendPoints().Find(file);
        if (point) point = CheckTail(*locked, *point, Scratch);
        pugi::xml_document doc;
        if (!point) point = ReadAppendPoint(*locked, doc);
        if (point) AppendAtTail(*locked, *point, eventType, code, infoText, dateTimeText);
        else RewriteWithEvent(*locked, doc, eventType, code, infoText, dateTimeText);
        if (FileBytes.capacity() > kKeptBufferSize) std::string().swap(FileBytes);
        if (Scratch.capacity() > kKeptBufferSize) std::string().swap(Scratch);
        return 1;
    } catch (...) {
        KnownAppendPoints().Forget(file);
        std::string().swap(FileBytes);
        std::string().swap(Scratch);
        throw;
    }
}

// Step 2 read whole: the point of a file in the writer's form, repaired first if it was torn;
// nothing for any other file that parses, which doc then holds.
std::optional<AppendPoint> CXMLBase::ReadAppendPoint(const LockedFile& file, pugi::xml_document& doc) {
    ReadLockedFile(file, FileBytes);
    ParseOrRepair(file.Path(), FileBytes, doc, Scratch, &file, {}, PendingNotes);
    if (!IsAsWritten(FileBytes, doc, Scratch)) return std::nullopt;
    const pugi::xml_node session = doc.document_element().child(kSessionTag);
    if (!TakesEventsAtTheEnd(session)) return std::nullopt;
    const SessionNumbers numbers = NumbersOf(session);
    const std::optional<FileIdentity> identity = IdentityOf(file.Fd());
    // A repair that could not be written whole left the file on disk other than the bytes read
    // here: the event then goes into a whole new file, never over what the disk holds.
    if (!identity || static_cast<std::size_t>(identity->size) != FileBytes.size()) return std::nullopt;
    // A session whose last number is the largest is refused by the append, before any write.
    return AppendPoint{*identity, numbers.lastEvent, numbers.id, SealOf(FileBytes)};
}

// Step 3 with a point: the event goes in place of the file's closing tags, followed by them
// again: one write at the file's end and one flush of its data, whatever the session's size.
void CXMLBase::AppendAtTail(const LockedFile& file, const AppendPoint& point, std::int32_t eventType,
                            std::int32_t code, const std::string& info, const std::string& dateTime) {
    if (point.lastEvent == kMaxNumber) throw StorageError(file.Path() + " holds no room for another event");
    const std::int32_t n = point.lastEvent + 1;
    EventScratch.reset();
    const pugi::xml_node event = AppendEvent(EventScratch, n, point.sessionId, eventType, code, info, dateTime);
    FileBytes.clear();
    AppendNodeXml(event, FileBytes);
    FileBytes += kSessionFileTail;
    const std::size_t grown = static_cast<std::size_t>(point.identity.size) - kSessionFileTail.size() + FileBytes.size();
    if (grown > kMaxSessionFileSize)
        throw StorageError("cannot append an event to " + file.Path() + ": the file would grow past " +
                           std::to_string(kMaxSessionFileSize) + " bytes");
    WriteOverTail(file, point.identity.size, FileBytes);
    const std::optional<FileIdentity> written = IdentityOf(file.Fd());
    if (written) KnownAppendPoints().Remember(file.Path(), {*written, n, point.sessionId, SealOf(FileBytes)});
    else KnownAppendPoints().Forget(file.Path());
}

// Step 3 without a point: add the event to the file's document (in doc) and write it all again.
void CXMLBase::RewriteWithEvent(LockedFile& file, pugi::xml_document& doc, std::int32_t eventType, std::int32_t code,
                                const std::string& info, const std::string& dateTime) {
    const std::string path = file.Path();
    pugi::xml_node sessionNode;
    if (IsElementNamed(doc.document_element(), kLogFileTag)) sessionNode = doc.document_element().child(kSessionTag);
    std::int32_t sessionId = 1;
    std::int32_t n = 0;
    if (sessionNode) {
        const SessionNumbers numbers = NumbersOf(sessionNode);
        if (numbers.lastEvent == kMaxNumber) throw StorageError(path + " holds no room for another event");
        // Only a file that takes an event must take its bytes: one without a Session is saved
        // back as it is.
        RefuseAnotherEncoding(doc, path);
        RefuseOwnDeclarations(doc, path);
        sessionId = numbers.id;
        n = numbers.lastEvent + 1;
        AppendEvent(sessionNode, n, sessionId, eventType, code, info, dateTime);
    }
    SerializeXml(doc, FileBytes);
    NoteAppendPoint(path, ReplaceSessionFile(std::move(file), FileBytes), FileBytes, sessionNode, n, sessionId);
}

// A file that shows its text cannot fit the reply (a file in the writer's form is its own text)
// is refused after a read in small pieces, without being held or parsed, so a session text costs
// about what its reply may hold however large the file.
std::optional<std::string> CXMLBase::GetSessionInfo(std::int32_t session, std::size_t limit) {
    const std::string file = SessionFileName(session);
    {
        const std::optional<LockedFile> locked = LockedFile::Open(file, LockMode::Shared);
        if (!locked) {
            Report("there is no file " + file);
            return std::nullopt;
        }
        const auto size = static_cast<std::size_t>(locked->Identity().size);
        if (size >= limit && size <= kMaxSessionFileSize) {
            const std::size_t least = LeastTextSize(*locked);
            if (least >= limit)
                throw TextTooLong("its text of at least " + std::to_string(least) +
                                  " bytes does not fit the caller's buffer of " + std::to_string(limit) + " bytes; " +
                                  file + " (" + std::to_string(size) + " bytes) is not read whole");
        }
    }
    pugi::xml_document doc;
    if (!ReadSessionFile(file, doc, PendingNotes)) {
        Report("there is no file " + file);
        return std::nullopt;
    }
    return WithoutLineBreaks(SerializeXml(doc));
}

int CXMLBase::DeleteSession(std::int32_t session) {
    const std::string file = SessionFileName(session);
    std::optional<LockedFile> locked;
    try {
        locked = LockedFile::OpenForRemoval(file);
        if (!locked) {
            Report("there is no file " + file);
            return 0;
        }
    } catch (const NotASessionFile&) {
        // Nothing writes such an entry: it goes without a lock (a link itself, not what it
        // leads to).
    }
    KnownAppendPoints().Forget(file);
    if (::unlink(file.c_str()) != 0) {
        Report("cannot delete " + file + ": " + std::strerror(errno));
        return 0;
    }
    // Else a power loss could bring the session back.
    FlushFolder(DataFolder);
    return 1;
}

int CXMLBase::DeleteAllSessions() {
    // The command goes on past a file it cannot delete; the first reason and the count of such
    // files go to the log.
    std::size_t kept = 0;
    std::string firstReason;
    const auto keep = [&](std::string why) {
        if (kept++ == 0) firstReason = std::move(why);
    };
    const auto remove = [&](const std::string& file) {
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            keep("cannot delete " + file + ": " + std::strerror(errno));
    };
    for (const std::string& name : ListXmlEntries(DataFolder)) {
        const std::string file = JoinPath(DataFolder, name);
        try {
            const std::optional<LockedFile> locked = LockedFile::OpenForRemoval(file);
            KnownAppendPoints().Forget(file);
            if (locked) remove(file);
        } catch (const NotASessionFile&) {
            remove(file);
        } catch (const StorageError& e) {
            keep(e.what());  // left for another time
        }
    }
    RemoveStaleTemporaries(DataFolder);
    FlushFolder(DataFolder);
    if (kept != 0) Report(std::to_string(kept) + " file(s) kept, the first because " + firstReason);
    return 1;
}

}  // namespace vqz::storage
