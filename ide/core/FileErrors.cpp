/*
 * Builds the localized file error messages and raises them as std::runtime_error. FileErrorMessage
 * joins the table text, the quoted path and an optional reason. ThrowFileError and
 * CantOpenFileMessage both go through it, and ReadFileOrThrow uses CantOpenFileMessage when a
 * whole-file read fails.
 */
#include "ide/core/FileErrors.h"

#include <stdexcept>

#include "platform/AtomicFile.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"

namespace vqz::ide {
namespace {

QString FileErrorMessage(const char* key, const char* def, const QString& path, const QString& reason) {
    QString message = Tr(key, def) + QStringLiteral(" \"%1\"").arg(path);
    // An empty reason adds nothing, so the message ends at the closing quote of the path.
    if (!reason.isEmpty()) message += QStringLiteral(": ") + reason;
    return message;
}

}  // namespace

void ThrowFileError(const char* key, const char* def, const QString& path, const std::string& reason) {
    throw std::runtime_error(FileErrorMessage(key, def, path, QString::fromStdString(reason)).toStdString());
}

QString CantOpenFileMessage(const QString& path, int code) {
    return FileErrorMessage("mesCantOpenFile", "Не удалось открыть файл", path,
                            code != 0 ? SystemReason(code) : QString());
}

std::string ReadFileOrThrow(const QString& path) {
    int code = 0;
    auto bytes = ReadWholeFile(path.toStdString(), &code);
    // code stays 0 unless ReadWholeFile sets it, and 0 gives the message without a reason.
    if (!bytes) throw std::runtime_error(CantOpenFileMessage(path, code).toStdString());
    return std::move(*bytes);
}

}  // namespace vqz::ide
