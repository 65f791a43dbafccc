/*
 * One document of the project and its tabs: a model tab unless it is a script, a script tab, and
 * the shared project tab when this document owns it. The constructor checks the name, settles the
 * folder and adopts the tabs in a fixed order (project, model, script), so the position of a tab
 * in subPages_ is its inner tab index. Saving, the file lists, the project entry and renaming all
 * walk subPages_ and skip or include the project tab on purpose. TabMouseDown and TabChange route
 * the inner tab control's events through MarkCurrent, which deactivates the tab being left before
 * another becomes current.
 */
#include "ide/core/CPage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPageList.h"
#include "ide/core/DocumentName.h"
#include "ide/core/FileBatch.h"
#include "ide/core/IModelTab.h"
#include "ide/core/ModifiedMark.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// For an exe path in folder F and the name "Main.mdl", this gives F + "Projects/Main/": each
// document without a folder of its own gets one beside the program.
QString DefaultDocumentFolder(const QString& exePath, const QString& name) {
    return SplitDocumentPath(exePath).dir + QStringLiteral("Projects/") + WithoutExt(name) + QLatin1Char('/');
}

}  // namespace

// A bad name throws EBadDocumentName before any member or tab exists, and so does any kind above
// dkScript.
CPage::CPage(CPageList& list, int n, const QString& path, uint8_t kind) : list_(list), number_(n), kind_(kind) {
    const DocumentPath parts = SplitDocumentPath(path);
    CheckDocumentName(parts.name);
    if (kind > dkScript) {
        throw EBadDocumentName((Tr("mesUnknownFileType", "Неизвестный тип документа") +
                                QStringLiteral(": \"%1\"").arg(parts.name)).toStdString());
    }
    name_ = parts.name;
    // A path without a folder gets the default one, and the folder is made at once.
    dir_ = parts.dir.isEmpty() ? DefaultDocumentFolder(Ide().ExePath, name_) : parts.dir;
    MakeDirectories(dir_.toStdString());  // a folder that cannot be made shows when a file is written
    caption_ = WithoutExt(name_);

    // The project tab is one for the whole list; only the document it names as owner adopts it,
    // which puts it first in that document's subPages_, as IsProjectDocument expects.
    project_ = list.ProjectTabFor(*this);
    if (project_->Owner() == this) Adopt(project_);  // the document that made it shows it
    if (kind != dkScript) {
        model_ = Ide().MakeModelTab ? Ide().MakeModelTab(*this) : std::make_unique<CSubPage>(*this, skModel);
        Adopt(model_.get());
    }
    script_ = std::make_unique<CScriptPage>(*this);
    Adopt(script_.get());
    (kind == dkScript ? static_cast<CSubPage*>(script_.get()) : model_.get())->Select();

    // A main document starts with two string parameters, ANumber and BNumber; Restore replaces
    // them when the entry lists its own.
    if (kind == dkMain) {
        parameters_ = {{QStringLiteral("ANumber"), QStringLiteral("string"),
                        Tr("strCallerNumber", "Номер звонящего абонента")},
                       {QStringLiteral("BNumber"), QStringLiteral("string"),
                        Tr("strNumber", "Номер набранный абонентом")}};
    }
}

// The script tab goes before the model tab, the reverse of the order they were made in.
CPage::~CPage() {
    script_.reset();
    model_.reset();
}

CIdeState& CPage::Ide() const {
    return list_.Ide();
}

CIdeHost* CPage::Host() const {
    return list_.Ide().Host;
}

// The project tab is saved last, and only by the document that shows it.
void CPage::SaveAll() {
    for (CSubPage* tab : subPages_)
        if (tab != project_) tab->Save();
    if (IsProjectDocument()) project_->Save();
}

// The project file belongs to the list, not to this document, so it is left out.
QStringList CPage::Files() const {
    QStringList files;
    for (const CSubPage* tab : subPages_)
        if (tab != project_) files << tab->FilePath();
    return files;
}

QStringList CPage::FilesUnder(const QString& name) const {
    return KindFiles(kind_, dir_, name);
}

PageEntry CPage::Entry() const {
    PageEntry entry{kind_, name_, parameters_, includes_, std::nullopt, std::nullopt};
    if (model_) entry.modelFile = model_->FileName();
    if (script_) entry.scriptFile = script_->FileName();
    return entry;
}

// Only the parts the entry holds are taken. A model tab without an editing side only keeps the
// file name, so the next save writes under it.
void CPage::Restore(const PageEntry& entry) {
    if (entry.parameters) parameters_ = *entry.parameters;
    if (entry.includes) includes_ = *entry.includes;
    if (model_ && entry.modelFile) {
        if (IModelTab* model = ModelSide(model_.get()))
            model->LoadFromDocumentDir(*entry.modelFile);
        else
            model_->SetFileName(*entry.modelFile);  // kept for the next save
    }
    if (script_ && entry.scriptFile) script_->LoadFromDocumentDir(*entry.scriptFile);
}

void CPage::LoadModelFile(const QString& path) {
    if (!model_) return;
    if (IModelTab* model = ModelSide(model_.get()))
        model->LoadFile(path);
    else
        model_->SetFileName(SplitDocumentPath(path).name);  // kept for the next save
}

// Only the folder is recorded; no file moves.
void CPage::MoveTo(const QString& dir) {
    dir_ = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// Each tab's file becomes the new name with that tab's extension, e.g. "B" with ".mdl" gives
// "B.mdl"; the project file keeps its name.
void CPage::SetFileNames(const QString& name) {
    CheckDocumentName(name);
    name_ = name;
    for (CSubPage* tab : subPages_)
        if (tab != project_) tab->fileName_ = ChangeFileExt(name, tab->Extension());
}

QString CPage::PathUnder(const CSubPage& tab, const QString& name) const {
    return dir_ + ChangeFileExt(name, tab.Extension());
}

// Every adopted tab's file goes, the project file too when this document shows it.
void CPage::DeleteFiles() {
    for (CSubPage* tab : subPages_) QFile::remove(tab->FilePath());  // a missing file is skipped
}

// oldPaths lines up with subPages_ by index, so each tab's old and new path can be compared after
// SetFileNames. Any refusal restores the old names and throws runtime_error with the path that is
// in the way.
void CPage::Rename(const QString& newName, bool replace) {
    CheckDocumentName(newName);
    std::vector<QString> oldPaths;
    for (CSubPage* tab : subPages_) oldPaths.push_back(tab->FilePath());
    const QString oldName = name_;
    SetFileNames(newName);
    const auto refuse = [&](const QString& target) {
        SetFileNames(oldName);
        throw std::runtime_error((Tr("mesFileExists", "Файл уже существует") + QStringLiteral(" \"%1\"").arg(target))
                                     .toStdString());
    };
    // Everything that can refuse is checked before any file changes: the document's files go
    // over files that are not its own only when the user agreed, and never over a folder.
    std::vector<QString> replaced;
    for (size_t i = 0; i < subPages_.size(); ++i) {
        const QString target = subPages_[i]->FilePath();
        // A tab whose path does not change, or whose new path is free, needs nothing; a file there
        // is replaced only with replace set, and a folder never.
        if (target == oldPaths[i] || !QFileInfo::exists(target)) continue;
        if (!replace || QFileInfo(target).isDir()) refuse(target);
        replaced.push_back(target);
    }
    // The replaced files step aside until the document is written under the new names, and come
    // back when anything fails on the way.
    std::vector<std::pair<QString, QString>> aside;
    try {
        for (const QString& target : replaced) {
            // Each replaced file is moved aside, not deleted, so the rollback below can bring it
            // back.
            const QString parked = ParkingPlace(target);
            if (!QFile::rename(target, parked)) refuse(target);
            aside.emplace_back(target, parked);
        }
        // The old files move to the new names first, so a tab that writes nothing of its own, or
        // a write that fails, still leaves the last saved text on disk.
        for (size_t i = 0; i < subPages_.size(); ++i) {
            const QString target = subPages_[i]->FilePath();
            if (target != oldPaths[i] && QFile::exists(oldPaths[i])) QFile::rename(oldPaths[i], target);
        }
        SaveAll();
    } catch (...) {
        // Undoing runs in reverse: new-named files go back only where the old path is free, then
        // the parked files return, latest first, then the names, and the error is thrown again.
        for (size_t i = 0; i < subPages_.size(); ++i) {
            const QString target = subPages_[i]->FilePath();
            if (target != oldPaths[i] && QFile::exists(target) && !QFile::exists(oldPaths[i]))
                QFile::rename(target, oldPaths[i]);
        }
        for (auto it = aside.rbegin(); it != aside.rend(); ++it) {
            QFile::remove(it->first);
            QFile::rename(it->second, it->first);
        }
        SetFileNames(oldName);
        throw;
    }
    // Only after SaveAll succeeded are the parked copies of the replaced files deleted.
    for (const auto& [target, parked] : aside) QFile::remove(parked);
    caption_ = newName;
    if (CIdeHost* host = Host()) {
        host->CaptionsChanged(*this);
        if (list_.ProjectTab())
            host->SetWindowCaption(QStringLiteral("%1 - %2").arg(QLatin1String(kAppTitle),
                                                                 WithoutExt(list_.ProjectTab()->FileName())));
    }
}

std::optional<QStringList> CPage::ScriptLines() const {
    if (!script_) return std::nullopt;
    return script_->Lines();
}

// The mark stays while any tab is modified: SetModified(false) clears it only when every tab is
// unmodified. The host updates the status panel and the command states.
QString CPage::SetModified(bool flag) {
    bool modified = flag;
    for (const CSubPage* tab : subPages_) modified = modified || tab->IsModified();
    state_ = modified ? ModifiedMark() : QString();
    if (CIdeHost* host = Host()) {
        host->DocumentStateChanged(*this);
        host->CommandStateChanged();
    }
    return state_;
}

// An index outside the tabs, such as -1, gives nullptr, so callers check before use.
CSubPage* CPage::TabAt(int index) const {
    return index >= 0 && index < static_cast<int>(subPages_.size()) ? subPages_[static_cast<size_t>(index)] : nullptr;
}

CSubPage* CPage::CurrentSubPage() const {
    return TabAt(current_);
}

bool CPage::IsProjectDocument() const {
    return !subPages_.empty() && subPages_.front() == list_.ProjectTab();
}

bool CPage::IsModelDocument() const {
    const CSubPage* tab = CurrentSubPage();
    return tab && tab->Kind() == skModel;
}

// The tab that was current is deactivated unless it is the one being activated again; afterwards
// only the tab at activeIndex is marked current.
void CPage::MarkCurrent(int activeIndex) {
    for (CSubPage* tab : subPages_) {
        if (tab->isCurrent_ && tab->tabIndex_ != activeIndex) tab->Deactivate();
        tab->isCurrent_ = false;
    }
    if (CSubPage* tab = TabAt(activeIndex)) tab->isCurrent_ = true;
}

void CPage::SetCurrent(int index) {
    for (CSubPage* tab : subPages_) tab->isCurrent_ = tab->tabIndex_ == index;
    current_ = index;
}

// A press activates the tab without selecting it; TabChange selects it, which also moves current_.
void CPage::TabMouseDown(int activeIndex) {
    MarkCurrent(activeIndex);
    if (CSubPage* tab = TabAt(activeIndex)) tab->Activate();
}

void CPage::TabChange(int activeIndex) {
    MarkCurrent(activeIndex);
    if (CSubPage* tab = TabAt(activeIndex)) tab->Select();  // sets current_ and activates
}

}  // namespace vqz::ide
