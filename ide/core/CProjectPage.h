#pragma once
// The project tab: the first inner tab of the main document, standing for the project file
// (".fsprj"). It keeps the project's documents in creation order, writes the project file,
// saves everything and takes a document out of the project.
#include <QStringList>
#include <functional>
#include <vector>

#include "ide/core/CSubPage.h"

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CPage;

class CProjectPage : public CSubPage {
public:
    explicit CProjectPage(CPage& owner);

    // Writes the project file into the main document's folder and clears the mark.
    void Save() override;
    // The project file, then every document's model and script.
    void SaveAll();
    // SaveAll first when save is set.
    void Close(bool save);
    // Building a project has nothing of its own to do: the compile command builds it.
    void Make() {}
    // Asks, copies the document's files into "Deleted Files" beside them, and takes the
    // document out of the project. dropWidgets runs before the document goes. False when the
    // user said No.
    bool RemovePage(CPage& page, Prompts& prompts, const std::function<void(CPage&)>& dropWidgets);

    // The project file's lines (each to be ended by CR LF).
    QStringList FileLines() const;

    std::vector<CPage*> Documents;
};

}  // namespace vqz::ide
