#pragma once
// Fields of a reply line: every field is closed by the separator, field 1 is the command name.
#include <QChar>
#include <QString>

namespace vqz::configurator {

// The n-th field (from 1). A last field without its closing separator is given whole; a field
// that the line does not reach is empty.
QString GetField(const QString& line, int n, QChar separator);

}  // namespace vqz::configurator
