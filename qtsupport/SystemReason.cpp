/*
 * Turns an errno value into reason text. Common codes map to message-table entries with Russian
 * defaults. Any other code, or an empty lookup, falls back to strerror's text read in the local
 * 8-bit encoding.
 */
#include "qtsupport/SystemReason.h"

#include <cerrno>
#include <cstring>

#include "qtsupport/QtLanguage.h"

namespace vqz {
namespace {

QString TableText(int code) {
    switch (code) {
    case ENOENT: return Tr("mesSysNoSuchFile", "Нет такого файла или каталога");
    case EACCES: return Tr("mesSysAccessDenied", "Нет прав доступа");
    case EPERM: return Tr("mesSysNotPermitted", "Операция не разрешена");
    case EROFS: return Tr("mesSysReadOnlyFs", "Файловая система доступна только для чтения");
    case ENOSPC: return Tr("mesSysNoSpace", "На устройстве не осталось свободного места");
    case ENAMETOOLONG: return Tr("mesSysNameTooLong", "Слишком длинное имя файла");
    case EISDIR: return Tr("mesSysIsFolder", "Это каталог");
    case EMFILE: return Tr("mesSysTooManyFiles", "Слишком много открытых файлов");
    case ENFILE: return Tr("mesSysTooManyFilesInSystem", "Слишком много открытых файлов в системе");
    case ECONNREFUSED: return Tr("mesSysConnectionRefused", "В соединении отказано");
    case ECONNRESET: return Tr("mesSysConnectionReset", "Соединение сброшено другой стороной");
    case ETIMEDOUT: return Tr("mesSysTimedOut", "Время ожидания истекло");
    // Codes outside the table give an empty string, which SystemReason replaces with the system's
    // text.
    default: return {};
    }
}

}  // namespace

QString SystemReason(int code) {
    // E.g. ENOENT gives the mesSysNoSuchFile entry, while EPIPE, absent from the switch, gets
    // strerror's text.
    QString text = TableText(code);
    // Before the message table is set up a lookup gives nothing: the system's text stands in.
    if (text.isEmpty()) text = QString::fromLocal8Bit(std::strerror(code));
    return text;
}

}  // namespace vqz
