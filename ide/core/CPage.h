#pragma once
// A document of the project: the main document (project, model and script tabs), a model
// (model and script tabs) or a script (script tab). It lives in the list of open documents and
// is one tab of the main window. Its name, folder and number change only through its own
// operations, which the document list calls: the list decides which document owns a file.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ide/core/CScriptPage.h"
#include "ide/core/CSubPage.h"
#include "ide/core/DocumentKind.h"
#include "ide/core/ProjectFile.h"

namespace vqz::ide {

class CIdeHost;
class CPageList;
struct CIdeState;

class CPage {
public:
    // path: the document's folder and name; an empty folder means a folder of its own under
    // "Projects" beside the program. Throws EBadDocumentName for a name that could leave the
    // folder and for a kind other than 0 to 2.
    CPage(CPageList& list, int n, const QString& path, uint8_t kind);
    ~CPage();
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    int Number() const { return number_; }
    const QString& Name() const { return name_; }
    const QString& Dir() const { return dir_; }  // ends in "/"
    uint8_t Kind() const { return kind_; }
    const QString& Caption() const { return caption_; }  // of the document's tab
    const std::vector<Parametr>& Parameters() const { return parameters_; }
    const QStringList& Includes() const { return includes_; }

    // The inner tabs: the project tab (the list's, on the main document), the model and script
    // tabs (the document's), in tab order.
    CSubPage* ProjectTab() const { return project_; }
    CSubPage* Model() const { return model_.get(); }
    CScriptPage* Script() const { return script_.get(); }
    const std::vector<CSubPage*>& SubPages() const { return subPages_; }
    int Current() const { return current_; }

    // The full paths of the document's files (the project file aside), in tab order, and the
    // paths they would have under another name.
    QStringList Files() const;
    QStringList FilesUnder(const QString& name) const;

    // The document's Page entry of the project file.
    PageEntry Entry() const;
    // Takes the parameters and includes an entry gives, then loads the model and script files
    // it names from the document's folder (model first: the script's load clears the mark).
    void Restore(const PageEntry& entry);

    // Loads the model tab from a file anywhere; the tab takes the file's name.
    void LoadModelFile(const QString& path);

    // Saves every inner tab, the model and script before the project file, so that the project
    // file is written only after the files it names.
    void SaveAll();
    // The path a tab's file has under another name of the document, as a rename gives it.
    QString PathUnder(const CSubPage& tab, const QString& name) const;
    // Deletes the files of every inner tab that exist.
    void DeleteFiles();
    // The script editor's lines (unsaved edits included), none without a script tab.
    std::optional<QStringList> ScriptLines() const;
    // Marks or unmarks the document and tells the main window, whose status panel 1 shows the
    // active document's state. The mark stays while any inner tab still holds unsaved changes.
    QString SetModified(bool flag);
    bool IsModified() const { return !state_.isEmpty(); }
    const QString& State() const { return state_; }

    CSubPage* CurrentSubPage() const;
    // The inner tab at a tab index, none outside.
    CSubPage* TabAt(int index) const;
    bool IsProjectDocument() const;
    bool IsModelDocument() const;
    bool HasModelPart() const { return model_ != nullptr; }
    bool HasScriptPart() const { return script_ != nullptr; }

    // The inner page control's events, with the index of its active tab.
    void TabMouseDown(int activeIndex);
    void TabChange(int activeIndex);

    CIdeState& Ide() const;
    CPageList& List() const { return list_; }
    CIdeHost* Host() const;
    QString SheetName() const { return QStringLiteral("TSMMAIN%1").arg(number_); }
    QString InnerControlName() const { return QStringLiteral("PCM%1").arg(number_); }

private:
    friend class CPageList;  // gives the documents their numbers, names and folders
    friend class CSubPage;   // makes a tab the current one

    // Gives the document a new name: its files move to the new names and are written anew.
    // Files of the new names that are not its own are refused unless replace (the user agreed
    // to replace them); then they are replaced all together or, when anything fails, not at all.
    // Only the document list renames (CPageList::Rename), which knows who owns which file.
    void Rename(const QString& newName, bool replace = false);
    // The document's files are in another folder from now on (written there at its next save);
    // only through CPageList::MoveInto.
    void MoveTo(const QString& dir);

    // Renames the document and its tabs' files (extension of each tab replaces the name's); the
    // project file keeps its name (CPageList::SaveProjectAs names it).
    void SetFileNames(const QString& name);
    void MarkCurrent(int activeIndex);
    // Makes the tab at index the current one, without deactivating the others.
    void SetCurrent(int index);
    // Appends a tab that the document just made.
    template <typename Tab>
    Tab* Adopt(Tab* tab) {
        subPages_.push_back(tab);
        return tab;
    }

    CPageList& list_;
    int number_;
    QString name_;
    QString dir_;
    QString state_;
    std::vector<Parametr> parameters_;
    QStringList includes_;
    QString caption_;
    CSubPage* project_ = nullptr;  // owned by the document list
    std::unique_ptr<CSubPage> model_;
    std::unique_ptr<CScriptPage> script_;
    int current_ = 0;
    std::vector<CSubPage*> subPages_;
    uint8_t kind_;
};

}  // namespace vqz::ide
