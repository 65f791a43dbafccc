#include "ide/core/FileErrors.h"

#include <stdexcept>

#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

void ThrowFileError(const char* key, const char* def, const QString& path, const std::string& reason) {
    QString message = Tr(key, def) + QStringLiteral(" \"%1\"").arg(path);
    if (!reason.empty()) message += QStringLiteral(": ") + QString::fromStdString(reason);
    throw std::runtime_error(message.toStdString());
}

}  // namespace vqz::ide
