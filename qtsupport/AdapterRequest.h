#pragma once
// Requests of the adapter protocol as the window programs build them, and the replies they judge,
// from each command's row of the protocol table (platform/AdapterCommands.h): its word, its
// request fields in order, the forms of its replies and the client's refusal.
#include <QString>
#include <QStringList>
#include <string_view>

#include "platform/AdapterCommands.h"

namespace vqz {

QString CommandWord(const AdapterCommand& command);
// The request line: the word, then the values, each followed by a bar. values holds the row's
// request fields in order (throws std::logic_error when it holds fewer); values beyond them
// travel as they are, and the service ignores them.
QString AdapterRequest(const AdapterCommand& command, const QStringList& values = {});
// The reply the clients take as the command's refusal (its row's refusal); empty for a command
// that has none.
QString AdapterRefusal(const AdapterCommand& command);
// Whether reply is that form of the protocol, letter case aside: the one way every reply is
// compared with a form from the table.
bool SameReply(const QString& reply, std::string_view form);
// Whether reply is the command's refusal.
bool IsRefusal(const QString& reply, const AdapterCommand& command);

}  // namespace vqz
