#include "qtsupport/AdapterRequest.h"

#include <stdexcept>
#include <string>

namespace vqz {

const AdapterCommand& AdapterCommandOf(std::string_view word) {
    if (const AdapterCommand* command = FindAdapterCommand(word)) return *command;
    throw std::logic_error("the adapter protocol has no command " + std::string(word));
}

QString CommandWord(const AdapterCommand& command) {
    return QString::fromLatin1(command.word.data(), static_cast<qsizetype>(command.word.size()));
}

QString AdapterRequest(const AdapterCommand& command, const QStringList& values) {
    if (values.size() < static_cast<qsizetype>(command.request.size()))
        throw std::logic_error(std::string(command.word) + " takes " + std::to_string(command.request.size()) +
                               " fields");
    QString line = CommandWord(command) + QLatin1Char('|');
    for (const QString& value : values) line += value + QLatin1Char('|');
    return line;
}

QString AdapterFailureReply(const AdapterCommand& command) {
    if (command.failure == FailureForm::None) return {};
    return QString::fromStdString(FailureReply(command));
}

}  // namespace vqz
