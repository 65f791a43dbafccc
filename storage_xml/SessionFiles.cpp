// The session files: one XML file per session, its events inside.
#include "storage_xml/CXMLBase.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/DecimalText.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/SessionLocks.h"
#include "storage_xml/StorageError.h"
#include "storage_xml/XmlText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace vqz::storage {
namespace {

constexpr std::int32_t kMaxNumber = std::numeric_limits<std::int32_t>::max();

// The number an event element's name carries from its seventh character on, if any.
std::optional<std::int32_t> EventNumber(const char* name) {
    if (std::strlen(name) < 7) return std::nullopt;
    return WholeInt(name + 6);
}

}  // namespace

std::int32_t CXMLBase::InsertSession(std::int32_t type, const char* param1, const char* param2,
                                     const char* param3, const char* param4, const char* param5,
                                     const char* dateTime) {
    // Past the largest number the search for a free one starts again at 1, so a stray file
    // with a huge number cannot stop the journal.
    const std::int32_t first = LastSessionNumber == kMaxNumber ? 1 : LastSessionNumber + 1;
    const SessionNumberClaim claim(first, [this](std::int32_t n) { return SessionFileName(n); });
    const std::int32_t n = claim.Number();
    LastSessionNumber = n;
    const FileLock lock(claim.FileName());

    pugi::xml_node session = NewLogFile(Document).append_child("Session");
    AppendTextElement(session, "ID", std::to_string(n));
    AppendTextElement(session, "Type", std::to_string(type));
    AppendTextElement(session, "Param1", StoredText(param1));
    AppendTextElement(session, "Param2", StoredText(param2));
    AppendTextElement(session, "Param3", StoredText(param3));
    AppendTextElement(session, "Param4", StoredText(param4));
    AppendTextElement(session, "Param5", StoredText(param5));
    AppendTextElement(session, "DateTime", StoredText(dateTime));
    SaveXmlFile(Document, claim.FileName());
    return n;
}

int CXMLBase::InsertEvent(std::int32_t session, std::int32_t eventType, std::int32_t code, const char* info,
                          const char* dateTime) {
    const std::string file = SessionFileName(session);
    const FileLock lock(file);
    const auto bytes = ReadSessionFile(file);
    if (!bytes) return 0;
    pugi::xml_document doc;
    ParseXml(doc, *bytes, file);

    pugi::xml_node sessionNode;
    if (IsElementNamed(doc.document_element(), "LogFile")) sessionNode = doc.document_element().child("Session");
    if (sessionNode) {
        std::int32_t sessionId = 1;
        std::int32_t last = 0;
        for (pugi::xml_node child : sessionNode.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "ID") == 0) sessionId = LeadingInt(ElementText(child));
            else if (std::strstr(child.name(), "Event"))
                last = std::max(last, EventNumber(child.name()).value_or(last));
        }
        if (last == kMaxNumber) throw StorageError(file + " holds no room for another event");
        const std::int32_t n = last + 1;
        pugi::xml_node event = sessionNode.append_child(("Event_" + std::to_string(n)).c_str());
        AppendTextElement(event, "EvnID", std::to_string(n));
        AppendTextElement(event, "SessID", std::to_string(sessionId));
        AppendTextElement(event, "EvnType", std::to_string(eventType));
        AppendTextElement(event, "Code", std::to_string(code));
        AppendTextElement(event, "Info", StoredText(info));
        AppendTextElement(event, "DateTime", StoredText(dateTime));
    }
    SaveXmlFile(doc, file);
    return 1;
}

std::optional<std::string> CXMLBase::GetSessionInfo(std::int32_t session) {
    const std::string file = SessionFileName(session);
    const auto bytes = ReadSessionFile(file);
    if (!bytes) return std::nullopt;
    pugi::xml_document doc;
    ParseXml(doc, *bytes, file);
    return WithoutLineBreaks(SerializeXml(doc));
}

int CXMLBase::DeleteSession(std::int32_t session) {
    const std::string file = SessionFileName(session);
    const FileLock lock(file);
    return ::unlink(file.c_str()) == 0 ? 1 : 0;
}

int CXMLBase::DeleteAllSessions() {
    for (const std::string& name : ListXmlEntries(DataFolder)) {
        const std::string file = JoinPath(DataFolder, name);
        const FileLock lock(file);
        ::unlink(file.c_str());
    }
    RemoveStaleTemporaries();
    return 1;
}

// Every save of a session file runs under the file's lock, so a temporary found while that
// lock is held belongs to no save in progress: a process that was killed while saving left it.
void CXMLBase::RemoveStaleTemporaries() {
    for (const std::string& name : ListXmlTemporaries(DataFolder)) {
        const FileLock lock(JoinPath(DataFolder, AtomicSaveTarget(name).value_or(name)));
        ::unlink(JoinPath(DataFolder, name).c_str());
    }
}

}  // namespace vqz::storage
