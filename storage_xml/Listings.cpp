// Listings and queries: one element per session with the session's fields, events left out.
#include "storage_xml/CXMLBase.h"
#include "storage_xml/StorageError.h"

#include "platform/Paths.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/DecimalText.h"
#include "storage_xml/HostLog.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/SessionFileForm.h"
#include "storage_xml/TextSearch.h"
#include "storage_xml/XmlText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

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

std::string CXMLBase::GetAllSessions(std::size_t limit) {
    return BuildListing(nullptr, limit);
}

std::optional<std::string> CXMLBase::GetQuerySessions(const SessionFilter& filter, const char* /*id*/,
                                                      std::size_t limit) {
    try {
        return BuildListing(&filter, limit);
    } catch (const GivenUpForHost&) {
        throw;  // not served at all, which the caller is told apart from a failure
    } catch (const TextTooLong&) {
        throw;  // nothing written, which must not pass for a failure of the journal
    } catch (...) {
        Report(CaughtFailure());
        return std::nullopt;
    }
}

// The files are visited in name order, so the listing comes the same way every time. Each file's
// sessions are built in the tree, written out as text and let go before the next file is read:
// a listing holds its text and one file's fields, never the journal. It stops as soon as its text
// would not fit `limit` bytes (its NUL included), before it grows past them, and between two
// files once the host is ending the calls under way.
std::string CXMLBase::BuildListing(const SessionFilter* filter, std::size_t limit) {
    const std::optional<FieldSearches> searches = filter ? std::optional(SearchesOf(*filter)) : std::nullopt;
    struct Release {
        pugi::xml_document& tree;
        ~Release() { tree.reset(); }
    } release{Document};
    const std::string closing = std::string("</") + kLogFileTag + ">";
    // Room for the whole text at once: growing it would hold the old text and the new one, one
    // and a half times the text, at the moment it moves. Only the part written is ever touched.
    std::string text;
    if (limit != std::numeric_limits<std::size_t>::max()) text.reserve(limit);
    std::string fileText;
    bool empty = true;
    const std::vector<std::string> names = ListXmlEntries(DataFolder);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (HostIsStopping())
            throw GivenUpForHost("the listing was given up after " + std::to_string(i) + " of " +
                                 std::to_string(names.size()) +
                                 " files: the host is ending the calls under way (it stops, or replaces the plug-in)");
        const pugi::xml_node listing = NewLogFile(Document);
        if (i == 0) AppendNodeXml(Document.first_child(), text);  // the declaration
        const std::string file = JoinPath(DataFolder, names[i]);
        if (searches) AppendFilteredSessionFile(file, *searches);
        else AppendSessionFile(file);
        fileText.clear();
        for (pugi::xml_node element : listing.children()) AppendNodeXml(element, fileText);
        if (fileText.empty()) continue;
        const std::string opening = empty ? std::string("<") + kLogFileTag + ">" : std::string();
        const std::size_t breaks =
            static_cast<std::size_t>(std::count_if(fileText.begin(), fileText.end(), [](char c) { return c == '\r' || c == '\n'; }));
        const std::size_t size = text.size() + opening.size() + fileText.size() - breaks + closing.size();
        if (size >= limit)
            throw TextTooLong("its text of at least " + std::to_string(size + 1) +
                              " bytes does not fit the caller's buffer of " + std::to_string(limit) +
                              " bytes; the listing stopped at " + file + ", file " + std::to_string(i + 1) +
                              " of " + std::to_string(names.size()));
        text += opening;
        empty = false;
        AppendWithoutLineBreaks(fileText, text);
    }
    if (empty) {
        NewLogFile(Document);
        return WithoutLineBreaks(SerializeXml(Document));
    }
    text += closing;
    return text;
}

void CXMLBase::AppendSessionFile(const std::string& fileName) {
    AppendSessions(fileName, nullptr);
}

void CXMLBase::AppendFilteredSessionFile(const std::string& fileName, const FieldSearches& searches) {
    AppendSessions(fileName, &searches);
}

// Each ID starts the session's element; fields before it go to the element started last
// (the listing's LogFile for the first session of a file). A file is read for its fields only
// (its events are left out of the listing anyway); one that is torn or malformed is read whole,
// which repairs or reports it. An entry that is no session file (a FIFO, a device, a huge file)
// is left out.
void CXMLBase::AppendSessions(const std::string& fileName, const FieldSearches* filter) {
    pugi::xml_document doc;
    try {
        const SessionFields fields = ReadSessionFields(fileName);
        if (fields.found == SessionFields::Found::NoFile) return;
        const bool read = fields.found == SessionFields::Found::Fields && ParsesAsXml(doc, fields.bytes);
        if (!read && !ReadSessionFile(fileName, doc, PendingNotes)) return;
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
            if (!IsLeftOutOfListings(field.name())) AppendTextElement(target, field.name(), text);
        }
    }
}

}  // namespace vqz::storage
