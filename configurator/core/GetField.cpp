#include "configurator/core/GetField.h"

namespace vqz::configurator {

QString GetField(const QString& line, int n, QChar separator) {
    int closed = 0;
    QString field;
    for (const QChar c : line) {
        if (c != separator) {
            field += c;
            continue;
        }
        if (closed == n - 1) return field;
        ++closed;
        field.clear();
    }
    return closed == n - 1 ? field : QString();
}

}  // namespace vqz::configurator
