#pragma once
// The session file's form in one table: its tags, the fields of a session and of an event in
// their order, how each field is written, and how large a file may grow. The writer builds
// session files and events from these rows, and the repair's reader (WriterForm.h) reads a file
// back by the same rows, so every file the writer makes is one the reader accepts.
#include <cstddef>
#include <iterator>
#include <string_view>

namespace vqz::storage {

inline constexpr const char* kLogFileTag = "LogFile";
inline constexpr const char* kSessionTag = "Session";
// An event's element is this prefix and the event's number (Event_1, Event_2, ...).
inline constexpr std::string_view kEventTagPrefix = "Event_";
// A child of a Session whose name begins with "Event" (an event, or anything named like one) is
// no field: listings and queries leave it out, and read no further into it.
inline bool IsLeftOutOfListings(std::string_view name) {
    return name.substr(0, 5) == "Event";
}

// A file in the writer's form begins with the declaration and the two open tags, and ends in
// the two closing tags; its events go right before those.
inline constexpr std::string_view kSessionFileHead =
    "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><LogFile><Session>";
inline constexpr std::string_view kSessionFileTail = "</Session></LogFile>";

// The largest session file that is read: far above any call's journal, yet small enough that
// a stray huge or endless file cannot exhaust the memory of the service.
inline constexpr std::size_t kMaxSessionFileSize = 64u * 1024 * 1024;

// How a field's value is written: a number is a 32-bit decimal ("-" and digits, no leading
// zero), always present; a text is <Name>text</Name>, or <Name/> when it is empty, and holds
// no '<' (escaped) and no control byte but TAB.
enum class FieldKind { Number, Text };

struct FieldForm {
    const char* name;
    FieldKind kind;
};

// A session's fields, in the order they are written.
enum SessionField : std::size_t { kId, kType, kParam1, kParam2, kParam3, kParam4, kParam5, kSessionDateTime };
inline constexpr FieldForm kSessionFields[] = {
    {"ID", FieldKind::Number},     {"Type", FieldKind::Number},   {"Param1", FieldKind::Text},
    {"Param2", FieldKind::Text},   {"Param3", FieldKind::Text},   {"Param4", FieldKind::Text},
    {"Param5", FieldKind::Text},   {"DateTime", FieldKind::Text},
};

// An event's fields, in the order they are written.
enum EventField : std::size_t { kEvnId, kSessId, kEvnType, kCode, kInfo, kEventDateTime };
inline constexpr FieldForm kEventFields[] = {
    {"EvnID", FieldKind::Number}, {"SessID", FieldKind::Number}, {"EvnType", FieldKind::Number},
    {"Code", FieldKind::Number},  {"Info", FieldKind::Text},     {"DateTime", FieldKind::Text},
};

inline constexpr std::size_t kSessionFieldCount = std::size(kSessionFields);
inline constexpr std::size_t kEventFieldCount = std::size(kEventFields);
static_assert(kSessionFieldCount == kSessionDateTime + 1 && kEventFieldCount == kEventDateTime + 1);
static_assert(kSessionFileHead.ends_with("<LogFile><Session>") && kSessionFileTail == "</Session></LogFile>");

}  // namespace vqz::storage
