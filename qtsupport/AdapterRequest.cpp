/*
 * Builds request lines and judges replies from a command's table row: word and refusal are widened
 * from Latin-1 views, requests are checked against the row's field count, and replies pass length
 * and ASCII checks before SameWord compares them.
 */
#include "qtsupport/AdapterRequest.h"

#include <stdexcept>
#include <string>

namespace vqz {

QString CommandWord(const AdapterCommand& command) {
    return QString::fromLatin1(command.word.data(), static_cast<qsizetype>(command.word.size()));
}

QString AdapterRequest(const AdapterCommand& command, const QStringList& values) {
    if (values.size() < static_cast<qsizetype>(command.request.size()))
        throw std::logic_error(std::string(command.word) + " takes " + std::to_string(command.request.size()) +
                               " fields");
    // With two values "a" and "b", the line is word|a|b|, with a bar after the last field too.
    QString line = CommandWord(command) + QLatin1Char('|');
    for (const QString& value : values) line += value + QLatin1Char('|');
    return line;
}

QString AdapterRefusal(const AdapterCommand& command) {
    return QString::fromLatin1(command.refusal.data(), static_cast<qsizetype>(command.refusal.size()));
}

bool SameReply(const QString& reply, std::string_view form) {
    // The forms are ASCII: a reply holding any other character is none of them.
    if (reply.size() != static_cast<qsizetype>(form.size())) return false;
    for (const QChar c : reply)
        if (c.unicode() > 0x7F) return false;
    // Every character is ASCII here, so toLatin1 loses nothing.
    return SameWord(reply.toLatin1().toStdString(), form);
}

bool IsRefusal(const QString& reply, const AdapterCommand& command) {
    // A command without a refusal never has a reply taken as one.
    return !command.refusal.empty() && SameReply(reply, command.refusal);
}

}  // namespace vqz
