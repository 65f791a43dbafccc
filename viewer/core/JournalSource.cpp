#include "viewer/core/JournalSource.h"

#include "qtsupport/AdapterRequest.h"

namespace vqz::viewer {

bool QueryFilters::AllEmpty() const {
    for (const QString* text : InOrder())
        if (!text->isEmpty()) return false;
    return true;
}

QString FailureReply(const char* command) { return AdapterFailureReply(AdapterCommandOf(command)); }

}  // namespace vqz::viewer
