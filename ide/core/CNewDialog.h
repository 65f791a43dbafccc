#pragma once
// What the new and rename dialog does, without its widgets: the mode's captions, the checks of
// OK with their questions, and the folder it makes for a new project.
#include <QString>
#include <QStringList>

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CPageList;

enum NewDialogKind : int { ndProject = 0, ndModel = 1, ndScript = 2 };

struct NewDialogLook {
    QString caption;      // of the window
    QString nameCaption;  // of gbName
    bool showDirectory = false;
    QString directoryCaption;  // of gbSelectDir
    int clientHeight = 89;
};

class CNewDialog {
public:
    CNewDialog(const CPageList& pages, const QString& exePath) : pages_(pages), exePath_(exePath) {}

    static QString OkCaption();
    static QString CancelCaption();

    // Sets the mode and the name field for the next showing.
    void Prepare(int kind, bool renameMode, const QString& name);
    // The set-up of a showing for the current kind; in project mode the folder field gets the
    // project's folder, or "Projects/" beside the program without a project.
    NewDialogLook Show();
    // The checks of OK; true when the dialog closes with OK (Directory is then set in project
    // mode). A refusal leaves the dialog open, still in its mode.
    bool Ok(Prompts& prompts);
    // Cancel, or the dialog closed: the rename mode ends.
    void Close() { renameMode_ = false; }

    int Kind() const { return kind_; }
    bool RenameMode() const { return renameMode_; }
    // The folder chosen by the last OK in project mode, ending in "/".
    const QString& Directory() const { return directory_; }
    // The files already there, owned by no document, that the user agreed at the last OK to
    // have written over by saving the project under the new name.
    const QStringList& Agreed() const { return agreed_; }
    // The name field (edName) and the folder field (edDirectory), as the user typed them.
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& DirectoryText() const { return directoryText_; }
    void SetDirectoryText(const QString& text) { directoryText_ = text; }

private:
    bool NameOk(Prompts& prompts) const;
    // Whether the folder can hold the files of a document of that name; says why not.
    bool NameFits(Prompts& prompts, const QString& folder) const;
    bool ProjectOk(Prompts& prompts);
    // Whether the model or script of that name would take no file that the project holds
    // elsewhere, nor, when new, a file that is there; says whose it is, or which.
    bool NameFree(Prompts& prompts) const;
    // Whether the files that a new project or the project saved under the name would write in
    // the folder may be written: another document's file is refused, and so is a file already
    // there for a new document; the project file, and any file for a project saved under a new
    // name, only after one question naming them all (agreed_ holds them then).
    bool ProjectFilesFree(Prompts& prompts, const QString& folder);

    const CPageList& pages_;
    QString exePath_;
    int kind_ = -1;
    QString directory_;
    QStringList agreed_;
    bool renameMode_ = false;
    QString name_;
    QString directoryText_;
};

}  // namespace vqz::ide
