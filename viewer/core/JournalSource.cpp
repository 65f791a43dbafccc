#include "viewer/core/JournalSource.h"

#include "qtsupport/AdapterRequest.h"

namespace vqz::viewer {

bool QueryFilters::AllEmpty() const {
    for (const QString* text : InOrder())
        if (!text->isEmpty()) return false;
    return true;
}

QString RefusalReply(const AdapterCommand& command) { return AdapterRefusal(command); }

}  // namespace vqz::viewer
