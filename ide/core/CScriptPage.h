#pragma once
// The script tab: the document's Merovan source in an editor text (a QTextDocument that the
// editor widget shows), loaded from and saved to the tab's ".mv" file. Undo, redo, the
// clipboard and the selection work on that text and the editor's caret.
#include <QStringList>
#include <QTextCursor>
#include <memory>

#include "ide/core/CSubPage.h"
#include "ide/core/ScriptText.h"

class QTextDocument;

namespace vqz::ide {

class CScriptHighlighter;

// The caret of the editor widget that shows a script tab. Without a widget the tab keeps a
// caret of its own.
class CScriptCaret {
public:
    virtual ~CScriptCaret() = default;
    virtual QTextCursor Cursor() const = 0;
    virtual void SetCursor(const QTextCursor& cursor) = 0;
};

class CScriptPage : public CSubPage {
public:
    explicit CScriptPage(CPage& owner);
    ~CScriptPage() override;

    void Activate() override;
    void Deactivate() override;
    void Undo() override;
    void ClearUndo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Copy() override;
    void Paste() override;
    void Cut() override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    void SelectAll() override;
    bool CanSelectAll() const override { return true; }

    // Loads the file of that name from the document's folder.
    void LoadFromDocumentDir(const QString& name);
    // Loads a file from anywhere; the tab takes its file name.
    void LoadFile(const QString& path);
    // Writes "line: column" of the caret, both counted from 1, into status panel 0.
    void ShowCaret();

    // The editor's lines as they stand now, unsaved edits included, without line ends;
    // no lines for an empty text.
    QStringList Lines() const;
    // Replaces the whole text (an undoable edit that marks the tab).
    void SetText(const QString& text);
    // Replaces the whole text as SetText does, but leaves the tab's mark as it was: the new
    // text counts as unchanged (filling the editor from elsewhere, not typing).
    void ReplaceTextUnmarked(const QString& text);
    // False, after telling the user, when text holds a character the script file cannot hold.
    bool CheckInsertable(const QString& text) const;
    // Inserts pasted or dropped text at the caret, its line ends made the editor's, unless it
    // holds a character the file cannot hold. Without text nothing is inserted: the user is told
    // when otherData says that what was pasted held something else (a picture, files).
    void InsertPasted(const QString& text, bool otherData);

    QTextDocument* Document() const { return document_.get(); }
    // Object name of the editor widget; it follows the document's number.
    QString EditorName() const;
    void AttachCaret(CScriptCaret* caret) { caret_ = caret; }
    QTextCursor TextCursor() const;
    void SetTextCursor(const QTextCursor& cursor);

protected:
    void ModifiedSet(bool flag) override;
    // Writes the script's text, encoded, into the file at path.
    void WriteFile(const QString& path) override;

private:
    void LoadBytes(const QString& path);
    void ShowRefusalBox(const QString& message) const;

    std::unique_ptr<QTextDocument> document_;
    CScriptHighlighter* highlighter_ = nullptr;  // owned by the document
    QTextCursor ownCaret_;
    CScriptCaret* caret_ = nullptr;
    ScriptFileText file_;  // the file as last read or written
    bool quiet_ = false;   // text changes do not mark the tab
};

}  // namespace vqz::ide
