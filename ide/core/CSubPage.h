#pragma once
// An inner tab of a document: the project, model or script tab. It has a file name (in the
// document's folder) and its own modified mark, and the sixteen operations through which the
// main window's commands reach whichever tab is current. The base does nothing and can do
// nothing; the project and model tabs are bare CSubPage objects until they get classes of
// their own. The document that makes a tab takes it into its list of inner tabs.
#include <QString>
#include <cstdint>

namespace vqz::ide {

class CPage;

enum SubPageKind : uint8_t { skProject = 0, skModel = 1, skScript = 2 };

class CSubPage {
public:
    // A tab of the document, to be its next inner tab; its file name is the document's name
    // with the tab's extension, its sheet's name sheetPrefix, the document's number, "_" and
    // the tab's index.
    CSubPage(CPage& owner, uint8_t kind, const char* sheetPrefix = "TS");
    // A bare tab with no document.
    CSubPage();
    virtual ~CSubPage();
    CSubPage(const CSubPage&) = delete;
    CSubPage& operator=(const CSubPage&) = delete;

    // The operations, in slot order. Save writes the tab's file and clears its mark, through
    // the document list, which refuses a file that another document owns (CPageList::SaveTab);
    // what a tab writes is its WriteFile.
    void Save();
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void Changed() {}
    virtual void Undo() {}
    virtual void ClearUndo() {}
    virtual void Redo() {}
    virtual bool CanUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual void Copy() {}
    virtual void Paste() {}
    virtual void Cut() {}
    virtual bool CanCopy() const { return false; }
    virtual bool CanPaste() const { return false; }
    virtual void SelectAll() {}
    virtual bool CanSelectAll() const { return false; }

    // Makes this the document's current inner tab and activates it.
    void Select();
    // Sets or clears this tab's mark; the document stays marked while any of its tabs is.
    // Returns the tab's new state text.
    QString SetModified(bool flag);
    bool IsModified() const { return !state_.isEmpty(); }
    const QString& State() const { return state_; }
    // The full path of the tab's file.
    QString FilePath() const;
    // The tab's file name, without folder.
    const QString& FileName() const { return fileName_; }
    // The extension of the tab's files, with its dot.
    QString Extension() const;

    int TabIndex() const { return tabIndex_; }
    bool IsCurrent() const { return isCurrent_; }
    CPage* Owner() const { return owner_; }
    uint8_t Kind() const { return kind_; }
    // Object name of the tab's sheet; it follows the document's number.
    QString SheetName() const;

protected:
    // Writes the tab's content into the file at path, whatever the tab's own file is; throws
    // when it cannot. Only the document list calls it, once it has checked who owns the file.
    virtual void WriteFile(const QString& /*path*/) {}
    // Tells the main window that what its commands look at has changed.
    void CommandStateChanged() const;
    // Called by SetModified before the document is told, for tabs that keep a mark of their own.
    virtual void ModifiedSet(bool) {}
    // The tab's file is another one now (loaded from it, or the document renamed).
    void SetFileName(const QString& name) { fileName_ = name; }

private:
    friend class CPage;      // names the tabs' files and marks the current one
    friend class CPageList;  // writes the tabs' files

    int tabIndex_ = 0;
    bool isCurrent_ = false;
    CPage* owner_ = nullptr;
    QString state_;
    QString fileName_;
    uint8_t kind_ = 0;
    const char* sheetPrefix_ = "TS";
};

}  // namespace vqz::ide
