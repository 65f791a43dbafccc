#pragma once
// A document of the project: the main document (project, model and script tabs), a model
// (model and script tabs) or a script (script tab). It lives in the list of open documents and
// is one tab of the main window.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ide/core/CScriptPage.h"
#include "ide/core/CSubPage.h"

namespace vqz::ide {

class CIdeHost;
class CPageList;
struct CIdeState;

enum DocumentKind : uint8_t { dkMain = 0, dkModel = 1, dkScript = 2 };

// A parameter of the scenario's main function.
struct Parametr {
    QString name;
    QString type;
    QString comment;
    bool operator==(const Parametr&) const = default;
};

class CPage {
public:
    // path: the document's folder and name; an empty folder means a folder of its own under
    // "Projects" beside the program. Throws EBadDocumentName for a name that could leave the
    // folder and for a kind other than 0 to 2.
    CPage(CPageList& list, int n, const QString& path, uint8_t kind);
    ~CPage();
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    // Saves every inner tab in tab order.
    void SaveAll();
    // Renames the document and its tabs' files (extension of each tab replaces the name's).
    void SetFileNames(const QString& name);
    // The path a tab's file has under another name of the document, as a rename gives it.
    QString PathUnder(const CSubPage& tab, const QString& name) const;
    // Deletes the files of every inner tab that exist.
    void DeleteFiles();
    // Gives the document a new name: its files move to the new names and are written anew.
    // Files of the new names that are not its own are refused unless replace (the user agreed
    // to replace them); then they are replaced all together or, when anything fails, not at all.
    void Rename(const QString& newName, bool replace = false);
    // The script editor's lines (unsaved edits included), none without a script tab.
    std::optional<QStringList> ScriptLines() const;
    // Marks or unmarks the document and shows its state in status panel 1. The mark stays
    // while any inner tab still holds unsaved changes.
    QString SetModified(bool flag);
    bool IsModified() const { return !State.isEmpty(); }

    CSubPage* CurrentSubPage() const;
    // The inner tab at a tab index, none outside.
    CSubPage* TabAt(int index) const;
    bool IsProjectDocument() const;
    bool IsModelDocument() const;
    bool HasModelPart() const { return Model != nullptr; }
    bool HasScriptPart() const { return Script != nullptr; }

    // The inner page control's events, with the index of its active tab.
    void TabMouseDown(int activeIndex);
    void TabChange(int activeIndex);

    CIdeState& Ide() const;
    CPageList& List() const { return list_; }
    CIdeHost* Host() const;
    QString SheetName() const { return QStringLiteral("TSMMAIN%1").arg(Number); }
    QString InnerControlName() const { return QStringLiteral("PCM%1").arg(Number); }

    int Number;
    QString Name;
    QString Dir;  // ends in "/"
    QString State;
    std::vector<Parametr> Parameters;
    QStringList Includes;
    QString Caption;  // of the document's tab
    CSubPage* Project = nullptr;  // owned by the document list
    std::unique_ptr<CSubPage> Model;
    std::unique_ptr<CScriptPage> Script;
    int Current = 0;
    std::vector<CSubPage*> SubPages;
    uint8_t Kind;

private:
    void MarkCurrent(int activeIndex);

    CPageList& list_;
};

}  // namespace vqz::ide
