#pragma once
// The storage instance behind one storage handle: where the journal lives, the number of the
// last session it knows of, and the XML document it builds new session files and listings in.
// One thread uses an instance at a time; instances of this and other processes share the data
// folder and keep out of each other's way through the locks of SessionLocks.h.
#include "storage_xml/AppendPoints.h"
#include "storage_xml/SessionFileForm.h"
#include "storage_xml/SessionLocks.h"
#include "storage_xml/TextSearch.h"

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vqz::storage {

// The seven texts a query filters by; an empty text accepts anything.
struct SessionFilter {
    std::string type, param1, param2, param3, param4, param5, dateTime;
};

// The search of each filtered field, by its row in kSessionFields; none for an empty filter.
using FieldSearches = std::array<std::optional<TextSearch>, kSessionFieldCount>;
FieldSearches SearchesOf(const SessionFilter& filter);

// The core options in their file and wire order.
struct CoreOptions {
    std::string modem, comPort, waveDir, tempDir;
};

class CXMLBase {
public:
    CXMLBase() = default;
    CXMLBase(const CXMLBase&) = delete;
    CXMLBase& operator=(const CXMLBase&) = delete;

    // Finds (and when missing creates, with its missing parents) the data folder and the last
    // session number in it, and removes the temporaries that interrupted saves left there. 1 on
    // success, 0 on failure. A folder that cannot be made is reported, not a failure.
    int Init();

    const std::string& GetDataFolder() const { return DataFolder; }
    std::int32_t GetLastSessionNumber() const { return LastSessionNumber; }

    // Session files. Failures (a file that is not well-formed XML, a save that fails, no
    // number left) throw StorageError; texts are returned with CR and LF removed.
    std::int32_t InsertSession(std::int32_t type, const char* param1, const char* param2, const char* param3,
                               const char* param4, const char* param5, const char* dateTime);
    // 1, or 0 when the session's file does not exist.
    int InsertEvent(std::int32_t session, std::int32_t eventType, std::int32_t code, const char* info,
                    const char* dateTime);
    // The session file's XML text, or nothing when the file does not exist. A file that shows,
    // read in small pieces, that its text cannot fit a caller's buffer of `limit` bytes (its NUL
    // included) throws TextTooLong before it is read whole.
    std::optional<std::string> GetSessionInfo(std::int32_t session,
                                              std::size_t limit = std::numeric_limits<std::size_t>::max());
    // 1 when the file was deleted, else 0.
    int DeleteSession(std::int32_t session);
    // Deletes every ".xml" entry of the data folder and the temporaries that interrupted saves
    // of them left, ignoring failures; 1.
    int DeleteAllSessions();

    // Listings: every session file's fields, events left out. GetAllSessions throws on a file
    // that cannot be loaded; GetQuerySessions catches every failure but GivenUpForHost and
    // TextTooLong and gives nothing. Both throw TextTooLong as soon as the text cannot fit a
    // caller's buffer of `limit` bytes (its NUL included), and GivenUpForHost between two files
    // once the host is ending the calls under way. The id takes no part in the filter.
    std::string GetAllSessions(std::size_t limit = std::numeric_limits<std::size_t>::max());
    std::optional<std::string> GetQuerySessions(const SessionFilter& filter, const char* id,
                                                std::size_t limit = std::numeric_limits<std::size_t>::max());

    // The core option file. GetOptions gives the text form (each value followed by "|"), or
    // nothing on a failure; SetOptions rewrites the four keys at once and gives 1, or 0 (also for
    // options whose text form would not fit GET_OPTIONS's buffer: nothing is written then).
    std::optional<std::string> GetOptions();
    int SetOptions(const char* modem, const char* comPort, const char* waveDir, const char* tempDir);
    CoreOptions ReadOptions() const;

    std::string SessionFileName(std::int32_t session) const;
    std::string OptionFileName() const;

    // What the last operation has to report, taken once: why it refused its request (a result
    // of 0, no text, a failure it caught itself), or a trouble it got past. Empty when none.
    std::string TakeReport();
    // What the operations since the last call got past, one line each (a repair made, an entry
    // left out of a listing, a text changed before it was stored), taken once.
    Notes TakeNotes();

private:
    // Notes the reason for the report of the operation under way.
    void Report(std::string why);
    // A caller's text as it is stored (see StoredText), with a note when that changed it.
    std::string Stored(const char* field, const char* text);

    std::string BuildListing(const SessionFilter* filter, std::size_t limit);
    void AppendSessionFile(const std::string& fileName);
    void AppendFilteredSessionFile(const std::string& fileName, const FieldSearches& searches);
    void AppendSessions(const std::string& fileName, const FieldSearches* filter);
    std::optional<AppendPoint> ReadAppendPoint(const LockedFile& file, pugi::xml_document& doc);
    void AppendAtTail(const LockedFile& file, const AppendPoint& point, std::int32_t eventType, std::int32_t code,
                      const std::string& info, const std::string& dateTime);
    void RewriteWithEvent(LockedFile& file, pugi::xml_document& doc, std::int32_t eventType, std::int32_t code,
                          const std::string& info, const std::string& dateTime);

    pugi::xml_document Document;
    // Working space of one call at a time, kept only for its capacity: no value passes through
    // them from one function to another.
    pugi::xml_document EventScratch;  // the one event an append writes
    std::string FileBytes;            // a session file's bytes as read or as written
    std::string Scratch;              // the end of a file, or its bytes as the writer would write them
    std::string DataFolder;
    std::int32_t LastSessionNumber = 0;
    std::string PendingReport;
    Notes PendingNotes;
};

}  // namespace vqz::storage
