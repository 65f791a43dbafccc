#pragma once
// The IDE's commands without their widgets: for each action (by its object name) whether it is
// enabled now, and what it does. The main window asks Enabled when idle and calls Execute when
// an action is triggered; the project flows (new, open, add, rename, save as, close) live here.
#include <QString>
#include <functional>

#include "ide/core/CNewDialog.h"

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CPage;
class CPageList;
class CSubPage;
class IModelEditing;
class IProjectWindow;

class CIdeCommands {
public:
    CIdeCommands(CPageList& pages, IProjectWindow& window, Prompts& prompts);

    bool Enabled(const QString& action) const;
    // Runs the action's command; one that is disabled now does nothing.
    void Execute(const QString& action);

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
    std::function<IModelEditing*(CPage&)> ModelEditing;

private:
    CPage* Active() const;
    CSubPage* Current() const;
    bool CurrentIs(int tabKind) const;
    // The active document's model editing while its model tab is current, else none.
    IModelEditing* CurrentModelEditing() const;
    // The project file no longer lists the documents as they are.
    void ProjectChanged();
    bool Ask(const QString& text, bool withCancel, bool* cancelled = nullptr) const;
    void Tell(const QString& text) const;
    QString Caption(const QString& projectName) const;

    CPageList& pages_;
    IProjectWindow& window_;
    Prompts& prompts_;
    CNewDialog newDialog_;
};

}  // namespace vqz::ide
