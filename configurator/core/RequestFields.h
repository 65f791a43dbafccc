#pragma once
// The values that a page puts into a request line travel unescaped between bars, in
// Windows-1251: a value that would break the line is refused before anything is sent.
#include <QString>
#include <QStringList>

namespace vqz {

class Prompts;

// True when every value can be sent; otherwise an error box names the first bad value.
bool CheckRequestFields(Prompts& prompts, const QStringList& values);

}  // namespace vqz
