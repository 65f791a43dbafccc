#pragma once
// The project tab: the first inner tab of the main document, standing for the project file
// (".fsprj"). It writes the project file from the document list (the documents in list
// order, then the entries kept unopened), saves everything and takes a document out of the
// project.
#include <QStringList>
#include <functional>

#include "ide/core/CSubPage.h"

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CPage;

class CProjectPage : public CSubPage {
public:
    explicit CProjectPage(CPage& owner);

    // Every document's model and script, then the project file; a document whose save fails
    // does not stop the others. The project file is written when the main document's files
    // were; then the failures are thrown together.
    void SaveAll();
    // SaveAll first when save is set.
    void Close(bool save);
    // Building a project has nothing of its own to do: the compile command builds it.
    void Make() {}
    // Asks, copies the document's files into "Deleted Files" beside them, and takes the
    // document out of the project. dropWidgets runs before the document goes. False when the
    // user said No; throws, the document kept, when the copies cannot be written.
    bool RemovePage(CPage& page, Prompts& prompts, const std::function<void(CPage&)>& dropWidgets);

    // The project file's lines (each to be ended by CR LF). They name every document of the
    // project, its files written or not, and the entries kept unopened as they were read: no
    // save makes the project forget a document.
    QStringList FileLines() const;

protected:
    // Writes the project file (Save, through the document list) into the main document's folder.
    void WriteFile(const QString& path) override;
};

}  // namespace vqz::ide
