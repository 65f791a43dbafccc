#pragma once
// The fields of a reply line, split once: every field is closed by the separator, field 1 is the
// command name. A reply of many fields (thousands of plug-in names) is read in one pass.
#include <QChar>
#include <QString>
#include <vector>

#include "platform/LineFields.h"

namespace vqz::configurator {

class ReplyFields {
public:
    ReplyFields(const QString& line, QChar separator);

    // The n-th field (from 1). A last field without its closing separator is given whole; a field
    // that the line does not reach is empty.
    QString GetField(int n) const;

private:
    QString line_;
    std::vector<FieldSpan> fields_;
};

}  // namespace vqz::configurator
