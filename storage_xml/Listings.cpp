// Listings and queries: one element per session with the session's fields, events left out.
#include "storage_xml/CXMLBase.h"
#include "storage_xml/StorageError.h"

#include "platform/Paths.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/DecimalText.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/SessionFileForm.h"
#include "storage_xml/TextSearch.h"
#include "storage_xml/XmlText.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace vqz::storage {
namespace {

// The search for the filter text that goes with a field's name, or null for a field that is not
// filtered or whose filter is empty.
const TextSearch* SearchFor(const FieldSearches& searches, std::string_view name) {
    for (std::size_t i = kType; i <= kSessionDateTime; ++i)
        if (name == kSessionFields[i].name) return searches[i] ? &*searches[i] : nullptr;
    return nullptr;
}

// Every field of the session (an element with at most one child node) contains its filter
// text, case-sensitively; a missing field is not tested.
bool Passes(pugi::xml_node session, const FieldSearches& searches) {
    for (pugi::xml_node field : session.children()) {
        if (field.type() != pugi::node_element) continue;
        if (std::distance(field.begin(), field.end()) > 1) continue;
        const TextSearch* search = SearchFor(searches, field.name());
        if (search && !search->FoundIn(ElementText(field))) return false;
    }
    return true;
}

}  // namespace

// Each filter text is prepared once for the whole listing.
FieldSearches SearchesOf(const SessionFilter& filter) {
    const std::pair<SessionField, const std::string*> texts[] = {
        {kType, &filter.type},     {kParam1, &filter.param1}, {kParam2, &filter.param2},
        {kParam3, &filter.param3}, {kParam4, &filter.param4}, {kParam5, &filter.param5},
        {kSessionDateTime, &filter.dateTime},
    };
    FieldSearches searches;
    for (const auto& [field, text] : texts)
        if (!text->empty()) searches[field].emplace(*text);
    return searches;
}

std::string CXMLBase::GetAllSessions() {
    return BuildListing(nullptr);
}

std::optional<std::string> CXMLBase::GetQuerySessions(const SessionFilter& filter, const char* /*id*/) {
    try {
        return BuildListing(&filter);
    } catch (const LockWaitGivenUp&) {
        throw;  // not served at all, which the caller is told apart from a failure
    } catch (...) {
        Report(CaughtFailure());
        return std::nullopt;
    }
}

// The files are visited in name order, so the listing comes the same way every time. The tree
// goes once the text is made (or the listing failed): kept, it would hold the whole journal in
// memory for every connection that ever asked for a listing.
std::string CXMLBase::BuildListing(const SessionFilter* filter) {
    const std::optional<FieldSearches> searches = filter ? std::optional(SearchesOf(*filter)) : std::nullopt;
    struct Release {
        pugi::xml_document& tree;
        ~Release() { tree.reset(); }
    } release{Document};
    NewLogFile(Document);
    for (const std::string& name : ListXmlEntries(DataFolder)) {
        const std::string file = JoinPath(DataFolder, name);
        if (searches) AppendFilteredSessionFile(file, *searches);
        else AppendSessionFile(file);
    }
    return WithoutLineBreaks(SerializeXml(Document));
}

void CXMLBase::AppendSessionFile(const std::string& fileName) {
    AppendSessions(fileName, nullptr);
}

void CXMLBase::AppendFilteredSessionFile(const std::string& fileName, const FieldSearches& searches) {
    AppendSessions(fileName, &searches);
}

// Each ID starts the session's element; fields before it go to the element started last
// (the listing's LogFile for the first session of a file). An entry that is no session file
// (a FIFO, a device, a huge file) is left out.
void CXMLBase::AppendSessions(const std::string& fileName, const FieldSearches* filter) {
    pugi::xml_document doc;
    try {
        if (!ReadSessionFile(fileName, doc, PendingNotes)) return;
    } catch (const NotASessionFile& e) {
        PendingNotes.push_back(std::string(e.what()) + ": it is left out of the listing");
        return;
    }

    pugi::xml_node listing = Document.document_element();
    pugi::xml_node target = listing;
    const pugi::xml_node root = doc.document_element();
    if (!IsElementNamed(root, kLogFileTag)) return;
    for (pugi::xml_node session : root.children()) {
        if (!IsElementNamed(session, kSessionTag)) continue;
        if (filter && !Passes(session, *filter)) continue;
        for (pugi::xml_node field : session.children()) {
            if (field.type() != pugi::node_element) continue;
            const std::string text = ElementText(field);
            if (std::strcmp(field.name(), kSessionFields[kId].name) == 0)
                target = listing.append_child(("Session_" + std::to_string(LeadingInt(text))).c_str());
            if (std::strncmp(field.name(), "Event", 5) != 0) AppendTextElement(target, field.name(), text);
        }
    }
}

}  // namespace vqz::storage
