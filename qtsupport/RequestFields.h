#pragma once
// The values that a dialog or page puts into a request line travel unescaped between bars, in
// Windows-1251: a value that would break the line is refused before anything is sent.
#include <QString>
#include <QStringList>

namespace vqz {

class Prompts;

// True when the value can be sent (FirstUnsendable); otherwise an error box names the value and
// its first character that cannot be sent.
bool CheckRequestField(Prompts& prompts, const QString& value);
// True when every value can be sent; otherwise an error box names the first bad value.
bool CheckRequestFields(Prompts& prompts, const QStringList& values);

}  // namespace vqz
