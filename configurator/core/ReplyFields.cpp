#include "configurator/core/ReplyFields.h"

namespace vqz::configurator {

ReplyFields::ReplyFields(const QString& line, QChar separator) : line_(line), fields_(SplitFields(line, separator)) {}

QString ReplyFields::GetField(int n) const {
    if (n < 1 || static_cast<std::size_t>(n) > fields_.size()) return {};
    const FieldSpan& field = fields_[static_cast<std::size_t>(n - 1)];
    return line_.mid(field.start, field.length);
}

}  // namespace vqz::configurator
