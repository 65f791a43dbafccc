#pragma once
// Requests of the adapter protocol as the window programs build them, from each command's row
// of the protocol table (platform/AdapterCommands.h): its word, its request fields in order and
// its failure reply.
#include <QString>
#include <QStringList>
#include <string_view>

#include "platform/AdapterCommands.h"

namespace vqz {

// The row of the command of that word; throws std::logic_error for a word the protocol lacks.
const AdapterCommand& AdapterCommandOf(std::string_view word);
QString CommandWord(const AdapterCommand& command);
// The request line: the word, then the values, each followed by a bar. values holds the row's
// request fields in order (throws std::logic_error when it holds fewer); values beyond them
// travel as they are, and the service ignores them.
QString AdapterRequest(const AdapterCommand& command, const QStringList& values = {});
// WORD|0|: the failure reply; empty for a command that has none.
QString AdapterFailureReply(const AdapterCommand& command);

}  // namespace vqz
