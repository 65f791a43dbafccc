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

    // Writes the project file into the main document's folder and clears the mark. It names
    // the main document, every other document whose files are all on disk, and the entries kept
    // unopened as they were read.
    void Save() override;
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
    // user said No.
    bool RemovePage(CPage& page, Prompts& prompts, const std::function<void(CPage&)>& dropWidgets);

    // Writes copies of the document's model and script into "Deleted Files" beside them (the
    // extension ".x" becomes ".~x"); the tabs take those names. False when the folder cannot
    // be made; a copy that cannot be written throws.
    bool SaveDeletedCopies(CPage& page);

    // The project file's lines (each to be ended by CR LF).
    QStringList FileLines() const;
};

}  // namespace vqz::ide
