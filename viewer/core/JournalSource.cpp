#include "viewer/core/JournalSource.h"

namespace vqz::viewer {

bool QueryFilters::AllEmpty() const {
    for (const QString* text : InOrder())
        if (!text->isEmpty()) return false;
    return true;
}

QString FailureReply(const char* command) { return QString::fromLatin1(command) + QStringLiteral("|0|"); }

}  // namespace vqz::viewer
