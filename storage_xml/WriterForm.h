#pragma once
// The bytes of a session file as the writer writes them, and the one way such a file can be
// left damaged.
//
// A file in the writer's form is, without any whitespace (the rows of SessionFileForm.h):
//   kSessionFileHead                       the declaration, <LogFile><Session>
//   kSessionFields                         <ID>n</ID><Type>t</Type>, then Param1 ... Param5 and
//                                          DateTime, each <Name>text</Name>, or <Name/> when empty
//   events, each                           <Event_N>, kEventFields (EvnID N, SessID n, EvnType,
//                                          Code, Info, DateTime), </Event_N>
//   kSessionFileTail                       </Session></LogFile>
// Texts hold no '<' (the writer escapes it) and no control bytes but TAB. A new session file is
// written whole and renamed into place, so it is never seen half-written. An event is appended
// with one write of "<Event_N>...</Event_N>" plus kSessionFileTail over the old closing tags;
// a crash can stop that write at any byte, or leave NUL bytes where blocks were not written.
// That is the only damage the plug-in repairs, and only in a file that does not parse; so an
// event is appended in place only to a file that is in this form whole (IsInWriterForm).
#include "storage_xml/SessionFileForm.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vqz::storage {

// Where a torn file is cut back, or why it is no torn append.
struct TornTail {
    std::size_t keep = 0;  // the bytes up to the end of the last complete event (or of the fields)
    std::string refusal;   // empty when keep is the answer
};

// Whether the bytes are a session file in the writer's form, whole: the fields, complete events
// and the closing tags, nothing else. A file that is not may be torn by an append in a way the
// repair cannot read back: its events are appended by a whole new file instead.
bool IsInWriterForm(std::string_view bytes);

// The same test as IsInWriterForm over bytes fed in pieces, holding only the session's fields
// and the event being read, however many events follow: a listing reads a file's fields so.
class WriterFormScan {
public:
    // Takes the next bytes of the file; false once what was fed cannot begin a file in the
    // writer's form.
    bool Feed(std::string_view piece);
    // Whether all that was fed is a whole file in the writer's form.
    bool Finish();
    // The file's bytes up to the end of its session's fields, once they were read.
    const std::string& Fields() const { return fields_; }

private:
    enum class Stage { Fields, Events, Tail, NotTheWriters };
    void Scan();

    Stage stage_ = Stage::Fields;
    std::string pending_;      // what is not read yet: the fields, the event begun, the closing tags
    std::size_t scanAt_ = 0;   // an element cut off by a piece's end is read again from this size on
    std::string fields_;
};

// Plans the repair of file bytes that do not parse: the file must be the writer's up to the end
// of its last complete event, and the bytes after that must be what the append's one write
// leaves when it stops early: a beginning of one event and the closing tags (the rest of the
// old closing tags possibly still after it), followed by nothing but NUL bytes.
TornTail FindTornTail(std::string_view bytes);

// The events appended after `lastEvent` by a writer, in `bytes` (which follow the event or the
// fields the append point noted): each numbered one more than the one before, with SessID
// `sessionId`, then the closing tags, nothing else. The number of the last one, or nothing when
// the bytes are not that.
std::optional<std::int32_t> EventsAppendedAfter(std::string_view bytes, std::int32_t lastEvent,
                                                std::int32_t sessionId);

}  // namespace vqz::storage
