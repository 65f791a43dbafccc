#include "ide/core/CPageList.h"

#include <QDir>
#include <QFile>

#include "ide/core/CProjectPage.h"
#include "ide/core/DocumentName.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

QString Clean(const QString& path) {
    return QDir::cleanPath(path);
}

EFileOwned Owned(const QString& owner, const QString& file) {
    return EFileOwned((Tr("msFileOwned", "Файл уже принадлежит документу проекта") +
                       QStringLiteral(" \"%1\": %2").arg(owner, Clean(file)))
                          .toStdString());
}

}  // namespace

CPageList::~CPageList() {
    Clear();
}

CPage& CPageList::Add(const QString& path, uint8_t kind) {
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
    project_.reset();
    pages_.clear();
    kept_.clear();
}

CSubPage* CPageList::ProjectTab() const {
    return project_.get();
}

CProjectPage* CPageList::ProjectTabFor(CPage& page) {
    if (!project_) project_ = std::make_unique<CProjectPage>(page);
    return project_.get();
}

void CPageList::Remove(int index) {
    pages_.erase(pages_.begin() + index);
    // Control names follow the numbers, so a later document never takes a name in use.
    for (int i = index; i < Count(); ++i) pages_[static_cast<size_t>(i)]->number_ = i;
}

void CPageList::MoveInto(CPage& page, const QString& dir) {
    const QString old = page.Dir();
    page.MoveTo(dir);
    try {
        CheckFree(page.Files(), &page);
    } catch (...) {
        page.MoveTo(old);
        throw;
    }
}

QStringList CPageList::EntryFiles(const PageEntry& entry, const QString& folder) const {
    QStringList files;
    const auto file = [&](const std::optional<QString>& named, const char* ext) {
        files << Clean(folder + SplitDocumentPath(named.value_or(ChangeFileExt(entry.name, QLatin1String(ext)))).name);
    };
    if (entry.kind == dkMain || entry.kind == dkModel) file(entry.modelFile, ".mmd");
    if (entry.kind >= dkMain && entry.kind <= dkScript) file(entry.scriptFile, ".mv");
    return files;
}

QString CPageList::OwnedFileOf(const PageEntry& entry, const QString& folder) const {
    for (const QString& file : EntryFiles(entry, folder))
        if (!OwnerOf(file).isEmpty()) return file;
    return {};
}

QString CPageList::OwnerOf(const QString& file, const CPage* except) const {
    const QString wanted = Clean(file);
    for (const auto& page : pages_) {
        if (page.get() == except) continue;
        for (const QString& owned : page->Files())
            if (Clean(owned) == wanted) return page->Name();
    }
    return KeptOwnerOf(file);
}

QString CPageList::KeptOwnerOf(const QString& file) const {
    const QString wanted = Clean(file);
    for (const KeptEntry& kept : kept_)
        if (kept.files.contains(wanted)) return kept.entry.name;
    return {};
}

void CPageList::CheckFree(const QStringList& files, const CPage* except) const {
    for (const QString& file : files) {
        const QString owner = OwnerOf(file, except);
        if (owner.isEmpty()) continue;
        throw Owned(owner, file);
    }
}

std::vector<CPage*> CPageList::OwnersUnder(const CPage& page, const QString& newName) const {
    QStringList taken;
    for (const QString& file : page.FilesUnder(newName)) taken << Clean(file);
    std::vector<CPage*> owners;
    for (const auto& other : pages_) {
        if (other.get() == &page) continue;
        for (const QString& file : other->Files()) {
            if (taken.contains(Clean(file))) {
                owners.push_back(other.get());
                break;
            }
        }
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
    for (const QString& file : page.FilesUnder(newName)) {
        if (const QString owner = KeptOwnerOf(file); !owner.isEmpty()) throw Owned(owner, file);
    }
    // The copies hold what the leaving documents have, unsaved changes included: they are
    // written before anything changes, and one that cannot be written stops the rename.
    std::vector<QStringList> leavingFiles;
    for (CPage* other : leaving) {
        leavingFiles.push_back(other->Files());  // before the copies, which are saved under other names
        if (!project_->SaveDeletedCopies(*other)) {
            throw std::runtime_error((Tr("msDirCantOpen", "Невозможно создать каталог!") + QLatin1Char(' ') +
                                      other->Dir() + QStringLiteral("Deleted Files/"))
                                         .toStdString());
        }
    }
    page.Rename(newName, replace || !leaving.empty());
    // The leaving documents' files that the renamed document did not take go with them.
    const QStringList taken = page.Files();
    for (const QStringList& files : leavingFiles)
        for (const QString& file : files)
            if (!taken.contains(file) && QFile::exists(file)) QFile::remove(file);
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        dropWidgets(**it);
        Remove((*it)->Number());
    }
    if (QFile::exists(project_->FilePath())) project_->Save();
}

}  // namespace vqz::ide
