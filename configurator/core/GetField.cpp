#include "configurator/core/GetField.h"

#include "platform/LineFields.h"

namespace vqz::configurator {

QString GetField(const QString& line, int n, QChar separator) {
    const FieldSpan field = FindField(line, n, separator);
    return field.start < 0 ? QString() : line.mid(field.start, field.length);
}

}  // namespace vqz::configurator
