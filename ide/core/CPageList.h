#pragma once
// The open documents ("Pages"), in tab order: a document's position is its Number. The list
// owns the documents and the project tab that they share, and it is the one place that knows
// which document owns a file: a project holds one document per file, whether a document comes
// from the project file, a new-file command, an added file or a rename. Entries of the project
// file that could not be opened stay in the list as they were read, owning their files, until
// the user takes them out.
//
// Every write of a document's file and every change of a document's name or folder goes
// through the list (SaveTab, SaveTabAs, SaveDeletedCopies, Rename, MoveInto, SaveProjectAs),
// which refuses a file that another document or a kept entry owns. Files are compared by
// identity (SameFile), so two names of one file are one file. A file that no document owns is
// not free either: a command that writes files under new names lists them all first
// (PlannedWrite) and has them checked (CheckWrites) before anything is written.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ide/core/CPage.h"
#include "ide/core/CProjectPage.h"
#include "ide/core/ProjectFile.h"

namespace vqz::ide {

struct CIdeState;

// A document refused because another document of the project, or an entry of the project
// file kept unopened, already owns one of its files; the message names the file and the owner.
class EFileOwned : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A project-file entry that could not be opened, with the reason, kept as it was read.
struct KeptEntry {
    PageEntry entry;
    QString reason;
    QStringList files;  // full paths, as EntryFiles gives them
    int position = 0;   // the number of documents before it in the project file
};

// A file that a command will write, and who writes it: a document of the list, the project
// file (projectFile), or a document not made yet (neither).
struct PlannedWrite {
    QString path;
    const CPage* writer = nullptr;
    bool projectFile = false;
};

class CPageList {
public:
    explicit CPageList(CIdeState& ide) : ide_(ide) {}
    ~CPageList();
    CPageList(const CPageList&) = delete;
    CPageList& operator=(const CPageList&) = delete;

    // Creates a document at the end of the list. A document whose files another already owns
    // is not made (EFileOwned).
    CPage& Add(const QString& path, uint8_t kind);
    // Frees the project tab, then every document, and forgets the kept entries.
    void Clear();
    // Deletes one document; the documents after it move up and take their new numbers.
    void Remove(int index);

    int Count() const { return static_cast<int>(pages_.size()); }
    bool Empty() const { return pages_.empty(); }
    CPage& operator[](int index) const { return *pages_.at(static_cast<size_t>(index)); }

    // The project tab, none before the first document made it.
    CSubPage* ProjectTab() const;
    CProjectPage* ProjectPage() const { return project_.get(); }
    // Made by the first document that finds none, as that document's first inner tab.
    CProjectPage* ProjectTabFor(CPage& page);

    // Moves a document's files into another folder; refused (EFileOwned) when another owns
    // one of them there.
    void MoveInto(CPage& page, const QString& dir);

    // Writes the tab's file and clears its marks; refused (EFileOwned) when another document or
    // a kept entry owns that file. The tabs' Save comes here.
    void SaveTab(CSubPage& tab);
    // Saves the tab under another file name of its document's folder (a subfolder allowed, made
    // when missing; "\\" separates as "/" does), which the tab takes; when backup is given, the
    // tab's present content is first written under that name too. Both names and files are
    // checked before anything is written (EBadDocumentName for a name that leaves the folder);
    // on any failure the tab keeps its name.
    void SaveTabAs(CSubPage& tab, const QString& fileName, const QString& backup = {});
    // Writes copies of the document's model and script into "Deleted Files" beside them: the
    // extension ".x" becomes ".~x", and where a copy of that name is already there, the name
    // gets " (2)", " (3)"... so that no copy is ever written over. The document keeps its own
    // names. Throws, with every copy it wrote taken back, when the folder cannot be made or a
    // copy cannot be written: the document's text is then nowhere but in the document.
    void SaveDeletedCopies(const CPage& page);
    // The files a command will write, checked before any is written: returns those on disk that
    // neither their writer owns nor the command reads (read: full paths), for the command to ask
    // about or refuse. Throws EFileOwned when another document or a kept entry owns one of
    // them, when two of them are one file, or when a folder stands where one of them goes.
    QStringList CheckWrites(const std::vector<PlannedWrite>& plan, const QStringList& read = {}) const;
    // The files a new document of the kind and name writes in the folder, the project file
    // first for a main document.
    static std::vector<PlannedWrite> NewDocumentWrites(int kind, const QString& dir, const QString& name);
    // The files SaveProjectAs writes: every document's in the folder, the main document's and
    // the project file under the new name.
    std::vector<PlannedWrite> SaveProjectAsWrites(const QString& dir, const QString& name) const;
    // Saves the project under another name, in the folder: every document is written there,
    // the main document and the project file under the new name, which they take, all together
    // or, when anything fails, none, with every name and folder as it was. The project as it was
    // keeps its files, so it opens as before. Files already there that no document owns are
    // written over only when agreed names them; otherwise nothing is written.
    void SaveProjectAs(const QString& dir, const QString& name, const QStringList& agreed);
    // The project file that was opened keeps its name, whatever its documents are named.
    void SetProjectFileName(const QString& fileName);

    // Who owns a file (a full path): the name of the document or kept entry, empty for nobody.
    // The document except does not count.
    QString OwnerOf(const QString& file, const CPage* except = nullptr) const;
    // Throws EFileOwned for the first of the files that another owns.
    void CheckFree(const QStringList& files, const CPage* except = nullptr) const;
    // Throws EFileOwned for the first of the files that an entry kept unopened names.
    void CheckNotKept(const QStringList& files) const;
    // The files a project-file entry names, in the project's folder.
    QStringList EntryFiles(const PageEntry& entry, const QString& folder) const;
    // The first of those files that a document or kept entry already owns, empty for none.
    QString OwnedFileOf(const PageEntry& entry, const QString& folder) const;
    // The other documents that own a file the document would have under a new name, in list
    // order.
    std::vector<CPage*> OwnersUnder(const CPage& page, const QString& newName) const;

    // Renames a document onto a name whose files other documents own: those documents leave
    // the project with it. Their present text is copied into "Deleted Files" (as the removal
    // command does), and their files that the renamed document does not take over go out of
    // the project folder, so no file stays behind that the project forgets. dropWidgets runs
    // before each leaving document goes. Then, when the project has a project file on disk,
    // it is written anew together with the moved files. Throws when the rename fails; then
    // nobody leaves.
    void Rename(CPage& page, const QString& newName, bool replace, const std::function<void(CPage&)>& dropWidgets);

    // Entries of the project file kept unopened, in file order.
    const std::vector<KeptEntry>& Kept() const { return kept_; }
    void Keep(const PageEntry& entry, const QString& reason, const QString& folder) {
        kept_.push_back({entry, reason, EntryFiles(entry, folder), Count()});
    }
    // An entry whose files a kept entry owns: open builds its document (false when it was kept
    // unopened instead). When nothing but a kept entry owns the files and the entry opens, the
    // entry takes the kept one's place, whose name is returned; otherwise every kept entry stays
    // as it was, and nothing is returned.
    std::optional<QString> OpenOverKept(const PageEntry& entry, const QString& folder,
                                        const std::function<bool()>& open);
    // The user took the kept entries out of the project.
    void DropKept() { kept_.clear(); }

    CIdeState& Ide() const { return ide_; }

private:
    QString KeptOwnerOf(const QString& file) const;

    // Writes the tab's content into a new file that nobody else may own; no file is replaced.
    void WriteNewCopy(CSubPage& tab, const QString& path) const;

    CIdeState& ide_;
    std::unique_ptr<CProjectPage> project_;
    std::vector<std::unique_ptr<CPage>> pages_;
    std::vector<KeptEntry> kept_;
    // Documents whose files a rename takes over: they own nothing while it runs.
    std::vector<const CPage*> yielding_;
};

}  // namespace vqz::ide
