/*
 * Keeps the open documents and their shared project tab, and decides which document owns each
 * file. Each operation that adds, moves, saves or renames asks OwnerOf first, through CheckFree or
 * CheckWrites. OwnerOf looks at the documents in list order and then at the kept entries, skipping
 * any document in yielding_. When a check or a write throws, the operation puts back the names,
 * folders and entries it had changed. Writes of several files go through FileBatch, committed at
 * once, or through WriteNewCopy, which never replaces a file that is there.
 */
#include "ide/core/CPageList.h"

#include <QDir>
#include <QFile>

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CProjectPage.h"
#include "ide/core/DocumentName.h"
#include "ide/core/FileBatch.h"
#include "ide/core/FileErrors.h"
#include "ide/core/FileIdentity.h"
#include "ide/core/IModelTab.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace vqz::ide {
namespace {

QString Clean(const QString& path) {
    return QDir::cleanPath(path);
}

// The message is the translated text, then the owner and the cleaned path; e.g. owner "Main" and
// "/p/./a.mdl" give the text followed by "Main": /p/a.mdl.
EFileOwned Owned(const QString& owner, const QString& file) {
    return EFileOwned((Tr("msFileOwned", "Файл уже принадлежит документу проекта") +
                       QStringLiteral(" \"%1\": %2").arg(owner, Clean(file)))
                          .toStdString());
}

// Compares by file identity through SameFile, not by text, so two names of one file match.
bool ContainsFile(const QStringList& files, const QString& file) {
    return std::any_of(files.begin(), files.end(), [&](const QString& f) { return SameFile(f, file); });
}

// The name of the n-th copy in "Deleted Files": the extension ".x" becomes ".~x", and from the
// second copy on the name gets " (n)".
QString DeletedCopyName(const QString& fileName, int n) {
    const QString name = SplitDocumentPath(fileName).name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot gets an empty extension here.
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    // n of 0 or 1 both give the plain name; e.g. "calc.mdl" gives "calc.~mdl" for n 1 and "calc
    // (3).~mdl" for n 3.
    const QString base = n < 2 ? WithoutExt(name) : WithoutExt(name) + QStringLiteral(" (%1)").arg(n);
    return base + QStringLiteral(".~") + ext;
}

// Gives a file a new name that no file has: never replaces one. 0, or the errno.
int PlaceAsNew(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the target exists, instead of
    // replacing it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS mean that the kernel or file system lacks the no-replace rename; any other
    // errno, EEXIST included, is the result. The fallback still never replaces, because link also
    // fails with EEXIST on an existing target.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot rename without replacing may still make a second name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

bool Taken(const QString& path) {
    const QFileInfo info(path);
    // A dangling symbolic link counts as taken: exists follows the link and says false, while
    // isSymLink does not follow it.
    return info.exists() || info.isSymLink();
}

}  // namespace

CPageList::~CPageList() {
    Clear();
}

CPage& CPageList::Add(const QString& path, uint8_t kind) {
    // The document is numbered Count(), the index it is about to get, and is pushed before the
    // check so that CheckFree can skip it by pointer; on refusal, Remove takes it out again by
    // that number and the exception goes on.
    auto page = std::make_unique<CPage>(*this, Count(), path, kind);
    pages_.push_back(std::move(page));
    CPage& added = *pages_.back();
    try {
        CheckFree(added.Files(), &added);
    } catch (...) {
        Remove(added.Number());
        throw;
    }
    return added;
}

void CPageList::Clear() {
    // The project tab is reset before the documents, while the document it was made for still
    // exists.
    project_.reset();
    pages_.clear();
    kept_.clear();
}

CSubPage* CPageList::ProjectTab() const {
    return project_.get();
}

CProjectPage* CPageList::ProjectTabFor(CPage& page) {
    // Only the first call builds the tab, bound to the page given then; later calls return that
    // same tab whatever page they pass.
    if (!project_) project_ = std::make_unique<CProjectPage>(page);
    return project_.get();
}

void CPageList::Remove(int index) {
    // Every document from index on moves down one place and takes its new position as its number;
    // e.g. removing 1 of four documents turns numbers 2 and 3 into 1 and 2.
    pages_.erase(pages_.begin() + index);
    // The project tab goes with the last document, so that it never outlives its owner.
    if (pages_.empty()) project_.reset();
    // Control names follow the numbers, so a later document never takes a name in use.
    for (int i = index; i < Count(); ++i) pages_[static_cast<size_t>(i)]->number_ = i;
}

void CPageList::MoveInto(CPage& page, const QString& dir) {
    const QString old = page.Dir();
    // The move comes first so that Files() gives the paths in the new folder; when one of them is
    // owned, the old folder is put back before the exception goes on.
    page.MoveTo(dir);
    try {
        CheckFree(page.Files(), &page);
    } catch (...) {
        page.MoveTo(old);
        throw;
    }
}

QStringList CPageList::EntryFiles(const PageEntry& entry, const QString& folder) const {
    // Only the name part of each file name is joined to the folder, after WithOwnFileNames has
    // filled in the entry's names, and the result is cleaned so that it matches the form kept in
    // KeptEntry::files.
    const PageEntry named = WithOwnFileNames(entry);
    QStringList files;
    if (named.modelFile) files << Clean(folder + SplitDocumentPath(*named.modelFile).name);
    if (named.scriptFile) files << Clean(folder + SplitDocumentPath(*named.scriptFile).name);
    return files;
}

QString CPageList::OwnedFileOf(const PageEntry& entry, const QString& folder) const {
    for (const QString& file : EntryFiles(entry, folder))
        if (!OwnerOf(file).isEmpty()) return file;
    return {};
}

QString CPageList::OwnerOf(const QString& file, const CPage* except) const {
    // The first match wins, so the earliest document in list order is named; documents come before
    // kept entries.
    for (const auto& page : pages_) {
        if (page.get() == except || std::find(yielding_.begin(), yielding_.end(), page.get()) != yielding_.end())
            continue;
        if (ContainsFile(page->Files(), file)) return page->Name();
    }
    return KeptOwnerOf(file);
}

QString CPageList::KeptOwnerOf(const QString& file) const {
    for (const KeptEntry& kept : kept_)
        if (ContainsFile(kept.files, file)) return kept.entry.name;
    return {};
}

std::optional<QString> CPageList::OpenOverKept(const PageEntry& entry, const QString& folder,
                                               const std::function<bool()>& open) {
    const QStringList files = EntryFiles(entry, folder);
    const auto owns = [&](const KeptEntry& kept) {
        return std::any_of(files.begin(), files.end(), [&](const QString& file) { return ContainsFile(kept.files, file); });
    };
    // Only the first kept entry that shares a file with the entry is taken. It leaves kept_ before
    // open runs, so that OwnedFileOf and the new document's own checks no longer see it.
    const auto at = std::find_if(kept_.begin(), kept_.end(), owns);
    if (at == kept_.end()) return std::nullopt;
    const size_t index = static_cast<size_t>(at - kept_.begin());
    KeptEntry taken = std::move(*at);
    kept_.erase(at);
    // The size without the taken entry, so that putBack can drop an entry that open added through
    // Keep.
    const size_t count = kept_.size();
    // Back at its place, without the entry that open may have kept instead of opening it.
    const auto putBack = [&] {
        // E.g. with kept A, B, C and B taken from index 1, count is 2; if open keeps the entry
        // instead, kept_ grows to 3, is cut back to 2, and B returns to index 1.
        kept_.resize(std::min(kept_.size(), count));
        kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(std::min(index, kept_.size())), std::move(taken));
    };
    bool opened = false;
    try {
        // Another owner, whether a document or a second kept entry, stops the entry before open
        // runs; then the taken entry goes back.
        opened = OwnedFileOf(entry, folder).isEmpty() && open();
    } catch (...) {
        putBack();
        throw;
    }
    // Here the kept entry stays out of the list, and only its name survives, as the result.
    if (opened) return taken.entry.name;
    putBack();
    return std::nullopt;
}

void CPageList::SaveTab(CSubPage& tab) {
    // The owner is excepted, so a tab may write its own file; kept entries count, since CheckFree
    // goes through OwnerOf.
    CheckFree({tab.FilePath()}, tab.Owner());
    // What a save of the file killed on its way left behind goes with the next save.
    RemoveStaleSaveTemporaries(tab.FilePath().toStdString());
    tab.WriteFile(tab.FilePath());
    // The marks and undo history are cleared only after WriteFile returns; a write that throws
    // leaves the tab modified.
    tab.SetModified(false);
    tab.ClearUndo();
}

void CPageList::SaveTabAs(CSubPage& tab, const QString& name, const QString& backupName) {
    const QString fileName = CheckSubfolderName(name);
    const QString backup = backupName.isEmpty() ? QString() : CheckSubfolderName(backupName);
    const QString dir = tab.Owner()->Dir();
    // Both new paths are checked before anything is written, while fileName_ still holds the old
    // name.
    CheckFree(backup.isEmpty() ? QStringList{dir + fileName} : QStringList{dir + backup, dir + fileName}, tab.Owner());
    const QString previous = tab.fileName_;
    try {
        if (!backup.isEmpty()) {
            MakeDirectories(SplitDocumentPath(dir + backup).dir.toStdString());
            // The backup is written before the tab changes name, so it holds the tab's present
            // content, unsaved edits included.
            tab.WriteFile(dir + backup);
        }
        // Set before SaveTab because FilePath is built from fileName_; the catch below puts the
        // old name back.
        tab.fileName_ = fileName;
        MakeDirectories(SplitDocumentPath(tab.FilePath()).dir.toStdString());
        SaveTab(tab);
    } catch (...) {
        tab.fileName_ = previous;  // nothing was written under the new name
        throw;
    }
}

void CPageList::WriteNewCopy(CSubPage& tab, const QString& path) const {
    // No document is excepted: the copy belongs to nobody.
    CheckFree({path});
    std::string tmp;
    // The temporary file is made from the target's path, and only its name is kept; the descriptor
    // is closed because WriteFile writes by name.
    const int fd = CreateTemporaryFile(path.toStdString(), tmp);
    if (fd < 0) ThrowFileError("mesCantWriteFile", "Не удалось записать файл", path, SystemReason(errno).toStdString());
    ::close(fd);
    const QString temporary = QString::fromStdString(tmp);
    try {
        tab.WriteFile(temporary);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Renaming never replaces a file: a copy that appeared meanwhile stays as it is. A name the
    // folder cannot hold is said as such.
    if (const int code = PlaceAsNew(tmp, path.toStdString()); code != 0) {
        QFile::remove(temporary);
        // EEXIST means a file of that name appeared after the free-name check; it is reported as
        // an existing file rather than as a system error.
        if (code == EEXIST)
            throw std::runtime_error(
                (Tr("mesFileExists", "Файл уже существует") + QStringLiteral(" \"%1\"").arg(path)).toStdString());
        ThrowFileError("mesCantWriteFile", "Не удалось записать файл", path, SystemReason(code).toStdString());
    }
}

void CPageList::SaveDeletedCopies(const CPage& page) {
    const QString folder = page.Dir() + QStringLiteral("Deleted Files/");
    if (!MakeDirectories(folder.toStdString())) {
        // errno is read at once, before the translation and string calls that follow.
        const int code = errno;
        throw std::runtime_error((Tr("msDirCantOpen", "Невозможно создать каталог!") + QStringLiteral(" \"%1\": ").arg(folder) +
                                  SystemReason(code))
                                     .toStdString());
    }
    std::vector<CSubPage*> tabs;
    // A model tab is copied only where ModelSide accepts it; with no tab to copy, n 1 is free at
    // once and nothing is written.
    if (ModelSide(page.Model())) tabs.push_back(page.Model());
    if (page.Script()) tabs.push_back(page.Script());
    // Counts up from 1 until no copy's name is taken, so every copy shares one number; e.g. when
    // the model copy for 1 exists and the script copy for 1 does not, both copies use 2.
    for (int n = 1;; ++n) {
        const bool free = std::none_of(tabs.begin(), tabs.end(), [&](const CSubPage* tab) {
            return Taken(folder + DeletedCopyName(tab->FileName(), n));
        });
        if (!free) continue;
        // Both copies or none: a model copy without its script would be half of what went.
        QStringList written;
        try {
            for (CSubPage* tab : tabs) {
                const QString copy = folder + DeletedCopyName(tab->FileName(), n);
                WriteNewCopy(*tab, copy);
                written << copy;
            }
        } catch (...) {
            for (const QString& copy : written) QFile::remove(copy);
            throw;
        }
        return;
    }
}

QStringList CPageList::CheckWrites(const std::vector<PlannedWrite>& plan, const QStringList& read) const {
    // Names the earlier writer in a duplicate message: a document's name, the project tab's file
    // name, or else the name of the file itself.
    const auto writerName = [this](const PlannedWrite& write) {
        if (write.writer) return write.writer->Name();
        return write.projectFile && project_ ? project_->FileName() : SplitDocumentPath(write.path).name;
    };
    QStringList foreign;
    for (size_t i = 0; i < plan.size(); ++i) {
        const PlannedWrite& write = plan[i];
        // Each write is compared with the earlier ones only, so a duplicate is reported at its
        // second occurrence and names the first writer.
        for (size_t j = 0; j < i; ++j)
            if (SameFile(plan[j].path, write.path)) throw Owned(writerName(plan[j]), write.path);
        // The writer is excepted; for the project file or a new document the writer is null, so
        // every document and kept entry counts.
        if (const QString owner = OwnerOf(write.path, write.writer); !owner.isEmpty()) throw Owned(owner, write.path);
        const QFileInfo info(write.path);
        if (info.isDir()) {
            throw EFileOwned((Tr("msFolderInTheWay", "На месте файла находится каталог") +
                              QStringLiteral(": %1").arg(Clean(write.path)))
                                 .toStdString());
        }
        if (!Taken(write.path)) continue;
        const bool own = write.writer ? ContainsFile(write.writer->Files(), write.path)
                                      : write.projectFile && project_ && SameFile(project_->FilePath(), write.path);
        // A file on disk counts as foreign when it is neither the writer's own file nor one the
        // command reads; e.g. a save-as onto an unrelated existing file lists it, while a
        // document's own current file is not listed.
        if (!own && !ContainsFile(read, write.path)) foreign << Clean(write.path);
    }
    return foreign;
}

std::vector<PlannedWrite> CPageList::NewDocumentWrites(int kind, const QString& dir, const QString& name) {
    std::vector<PlannedWrite> plan;
    // No writer is given: the documents do not exist yet, so CheckWrites counts every open
    // document and kept entry as a possible owner.
    if (kind == dkMain) plan.push_back({dir + ChangeFileExt(name, kProjectExtension), nullptr, true});
    for (const QString& file : KindFiles(kind, dir, name)) plan.push_back({file, nullptr, false});
    return plan;
}

std::vector<PlannedWrite> CPageList::SaveProjectAsWrites(const QString& dir, const QString& name) const {
    const QString folder = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    std::vector<PlannedWrite> plan;
    for (const auto& page : pages_) {
        // The first document is the main one and its files take the new name; the others keep
        // their tab file names in the new folder, and the shared project tab is left to the last
        // entry.
        if (page.get() == pages_.front().get()) {
            for (const QString& file : KindFiles(page->Kind(), folder, name)) plan.push_back({file, page.get(), false});
            continue;
        }
        for (const CSubPage* tab : page->SubPages())
            if (tab != project_.get()) plan.push_back({folder + tab->FileName(), page.get(), false});
    }
    plan.push_back({folder + ChangeFileExt(name, kProjectExtension), nullptr, true});
    return plan;
}

void CPageList::SaveProjectAs(const QString& dir, const QString& name, const QStringList& agreed) {
    if (pages_.empty()) return;
    CheckDocumentName(name);
    // A foreign file must appear in agreed, compared by identity; one that does not stops the save
    // before any name or folder changes.
    for (const QString& file : CheckWrites(SaveProjectAsWrites(dir, name))) {
        if (!ContainsFile(agreed, file))
            throw std::runtime_error((Tr("mesFileExists", "Файл уже существует") + QStringLiteral(" \"%1\"").arg(file))
                                         .toStdString());
    }
    // Every name and folder as it is, to come back to when the save fails.
    struct Was {
        CPage* page;
        QString name;
        QString dir;
        std::vector<QString> files;
    };
    std::vector<Was> was;
    for (const auto& page : pages_) {
        // The tab file names are stored by position in SubPages, which restore uses to give each
        // tab its old name back.
        Was w{page.get(), page->name_, page->dir_, {}};
        for (const CSubPage* tab : page->SubPages()) w.files.push_back(tab->fileName_);
        was.push_back(std::move(w));
    }
    const auto restore = [&] {
        for (const Was& w : was) {
            w.page->name_ = w.name;
            w.page->dir_ = w.dir;
            for (size_t t = 0; t < w.files.size(); ++t) w.page->subPages_[t]->fileName_ = w.files[t];
        }
    };
    std::vector<CSubPage*> tabs;  // in the order they are written: the project file last
    FileBatch batch;
    try {
        CPage& main = *pages_.front();
        for (const auto& page : pages_) {
            const QStringList before = page->Files();
            // Names and folders change first because the paths below come from FilePath; the batch
            // writes nothing before Commit.
            page->MoveTo(dir);
            if (page.get() == &main) main.SetFileNames(name);
            for (CSubPage* tab : page->SubPages()) {
                // Skips the project tab, which is added last, and a model tab that ModelSide
                // rejects.
                if (tab == project_.get() || (tab->Kind() == skModel && !ModelSide(tab))) continue;
                tabs.push_back(tab);
                // A file of its own that is a symbolic link is written through, as a save does.
                const QString path = tab->FilePath();
                // A path that is a symbolic link and was already this document's own file before
                // the move is resolved to its target, so that the file the link names is written.
                const bool ownLink = QFileInfo(path).isSymLink() && ContainsFile(before, path);
                batch.Add(ownLink ? QFileInfo(path).canonicalFilePath() : path, [tab](const QString& to) { tab->WriteFile(to); });
            }
        }
        CSubPage& project = *project_;
        const QString before = project.FilePath();
        // The project file takes the new name with the project extension; before still holds the
        // old path for the link check.
        project.fileName_ = ChangeFileExt(name, kProjectExtension);
        const QString path = project.FilePath();
        const bool ownLink = QFileInfo(path).isSymLink() && SameFile(before, path);
        batch.Add(ownLink ? QFileInfo(path).canonicalFilePath() : path, [&project](const QString& to) { project.WriteFile(to); });
        tabs.push_back(&project);
        // A throw from here or from any step above restores every name and folder, the project
        // tab's too, since it is among the main document's SubPages.
        batch.Commit();
    } catch (...) {
        restore();
        throw;
    }
    // Only the tabs that were written lose their marks and undo history, and only after the
    // commit.
    for (CSubPage* tab : tabs) {
        tab->SetModified(false);
        tab->ClearUndo();
    }
    CPage& main = *pages_.front();
    main.caption_ = name;
    if (CIdeHost* host = ide_.Host)
        for (const auto& page : pages_) host->CaptionsChanged(*page);
}

// Only the project tab's file name changes; the documents keep theirs, and only the captions of
// the document that owns the tab are refreshed.
void CPageList::SetProjectFileName(const QString& fileName) {
    if (!project_) return;
    CheckDocumentName(fileName);
    static_cast<CSubPage&>(*project_).SetFileName(fileName);
    if (CIdeHost* host = ide_.Host) host->CaptionsChanged(*project_->Owner());
}

void CPageList::CheckFree(const QStringList& files, const CPage* except) const {
    for (const QString& file : files) {
        const QString owner = OwnerOf(file, except);
        if (owner.isEmpty()) continue;
        throw Owned(owner, file);
    }
}

void CPageList::CheckNotKept(const QStringList& files) const {
    for (const QString& file : files)
        if (const QString owner = KeptOwnerOf(file); !owner.isEmpty()) throw Owned(owner, file);
}

std::vector<CPage*> CPageList::OwnersUnder(const CPage& page, const QString& newName) const {
    // Compares the files the document would have under the new name with every other document's
    // present files; kept entries are left to CheckNotKept.
    const QStringList taken = page.FilesUnder(newName);
    std::vector<CPage*> owners;
    for (const auto& other : pages_) {
        if (other.get() == &page) continue;
        const QStringList files = other->Files();
        if (std::any_of(files.begin(), files.end(), [&](const QString& file) { return ContainsFile(taken, file); }))
            owners.push_back(other.get());
    }
    return owners;
}

void CPageList::Rename(CPage& page, const QString& newName, bool replace,
                       const std::function<void(CPage&)>& dropWidgets) {
    const std::vector<CPage*> leaving = OwnersUnder(page, newName);
    if (!leaving.empty() && leaving.front()->IsProjectDocument()) {
        throw EFileOwned(Tr("msProjectNameExists",
                            "Имя файла совпадает с именем проекта! Закройте проект или переименуйте проект!")
                             .toStdString());
    }
    // A file of an entry kept unopened is never written over: it is still the project's.
    CheckNotKept(page.FilesUnder(newName));
    // The copies hold what the leaving documents have, unsaved changes included: they are
    // written before anything changes, and one that cannot be written stops the rename. The
    // leaving documents keep their names until they go, so a rename that fails leaves every
    // document as it was.
    for (CPage* other : leaving) SaveDeletedCopies(*other);
    {
        // While the renamed document takes their files over, the leaving ones own nothing.
        yielding_.assign(leaving.begin(), leaving.end());
        // The guard clears yielding_ whether CPage::Rename returns or throws, so that later checks
        // see the leaving documents as owners again.
        struct Restore {
            std::vector<const CPage*>& list;
            ~Restore() { list.clear(); }
        } restore{yielding_};
        // replace is forced when documents leave, since the files under the new name are theirs
        // and their text is already in Deleted Files.
        page.Rename(newName, replace || !leaving.empty());
    }
    // The leaving documents' files that the renamed document did not take go with them.
    const QStringList taken = page.Files();
    // Files that the renamed document now has stay; the others of the leaving documents are
    // deleted from disk.
    for (CPage* other : leaving)
        for (const QString& file : other->Files())
            if (!ContainsFile(taken, file) && QFile::exists(file)) QFile::remove(file);
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        // dropWidgets runs while the document still exists; Number is read at removal time, after
        // any earlier removal has renumbered the list.
        dropWidgets(**it);
        Remove((*it)->Number());
    }
    // The project file is written anew only when it already exists on disk, so a project never
    // saved gets no file from a rename.
    if (QFile::exists(project_->FilePath())) project_->Save();
}

}  // namespace vqz::ide
