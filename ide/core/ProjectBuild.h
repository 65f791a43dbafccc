#pragma once
// The compile command's work: the project's main script, as the open editors hold it, compiled
// into the error list and, without errors, into the object file beside it.
#include <QString>

namespace vqz::ide {

class CPage;
class IProjectWindow;

// Builds document 0 whichever document is given. Throws when the object file cannot be
// written (an older one stays as it was).
void BuildProject(CPage& page, IProjectWindow& window);

// Where an error row's key points: line (from 1) and the file name as the compiler named it.
struct ErrorPlace {
    int line = 0;
    QString file;
};
// The key "line:column;file"; none (line 0) when it does not read as one.
ErrorPlace ParseErrorKey(const QString& key);

}  // namespace vqz::ide
