#pragma once
// The IDE's commands without their widgets: one table with a row per action of the main
// window (see CommandRow.h). The main window makes one action per row, places and connects it
// once, and asks the rows again whenever something they look at changes; the project flows
// (new, open, add, rename, save as, close) live here.
#include <QString>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "ide/core/CNewDialog.h"
#include "ide/core/CommandRow.h"

namespace vqz {
class Prompts;
struct XmlElement;
}

namespace vqz::ide {

class CPage;
class CPageList;
struct PageEntry;
class CSubPage;
class IModelEditing;
class IProjectWindow;

class CIdeCommands;

// A name that is not in the table: a programming error.
class EUnknownCommand : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class CIdeCommands {
public:
    CIdeCommands(CPageList& pages, IProjectWindow& window, Prompts& prompts);

    // Every command of the main window, in a fixed order.
    static std::span<const CommandRow> Table();
    // The row of an action's name; throws EUnknownCommand for a name without one.
    static const CommandRow& Row(const QString& action);

    bool Enabled(const CommandRow& row) const { return row.enabled(*this); }
    bool Enabled(const QString& action) const { return Enabled(Row(action)); }
    // Runs the row's command; one that is disabled now does nothing.
    void Execute(const CommandRow& row);
    void Execute(const QString& action) { Execute(Row(action)); }

    // Whether the project may be closed; closes it then (asking to save what is unsaved).
    bool CloseProject();
    void NewProject();
    void NewDocument(int kind);  // a model or a script
    void OpenProject();          // asks for the file
    void OpenProject(const QString& path);
    void AddFile();
    void RenameDocument(int kind);
    void SaveProjectAs();
    void RemoveDocument();
    // The error list's double click, with the key of its current row.
    void GoToError(const QString& key);

    CNewDialog& NewDialog() { return newDialog_; }
    // The editing side of a document's model tab, as the window that shows it provides.
    std::function<IModelEditing*(const CPage&)> ModelEditing;

private:
    static const CommandRow kRows[];
    static bool Always(const CIdeCommands&);
    static bool Never(const CIdeCommands&);
    static bool ProjectOpen(const CIdeCommands&);

    CPage* Active() const;
    CSubPage* Current() const;
    bool CurrentIs(int tabKind) const;
    // The active document's model editing while its model tab is current, else none.
    IModelEditing* CurrentModelEditing() const;
    // The project file no longer lists the documents as they are.
    void ProjectChanged();
    // The question before a rename takes other documents out of the project: which, and
    // which of them hold unsaved changes.
    QString LeavingQuestion(const std::vector<CPage*>& leaving) const;
    // The documents from a number on moved up: their captions follow.
    void CaptionsRenumbered(int from);
    bool Ask(const QString& text, bool withCancel, bool* cancelled = nullptr) const;
    void Tell(const QString& text) const;
    QString Caption(const QString& projectName) const;
    // Builds the documents that a project file lists, from the project's folder.
    void ReadProject(const XmlElement& root, const QString& folder);
    // Builds the document of one entry; false when the entry is kept unopened instead. Only the
    // project's main document, the first main entry, keeps the project closed when it fails.
    bool OpenEntry(const PageEntry& entry, const QString& folder, bool isMain);
    // Names the entries that did not open and why; the user may take them out of the project.
    void AskAboutKeptEntries();

    CPageList& pages_;
    IProjectWindow& window_;
    Prompts& prompts_;
    CNewDialog newDialog_;
};

}  // namespace vqz::ide
