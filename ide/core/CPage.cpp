#include "ide/core/CPage.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPageList.h"
#include "ide/core/DocumentName.h"
#include "ide/core/ModifiedMark.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

QString DefaultDocumentFolder(const QString& exePath, const QString& name) {
    return SplitDocumentPath(exePath).dir + QStringLiteral("Projects/") + WithoutExt(name) + QLatin1Char('/');
}

QString ExtensionOf(const CSubPage& tab) {
    switch (tab.Kind) {
    case skProject: return QStringLiteral(".fsprj");
    case skModel: return QStringLiteral(".mmd");
    default: return QStringLiteral(".mv");
    }
}

}  // namespace

CPage::CPage(CPageList& list, int n, const QString& path, uint8_t kind) : Number(n), Kind(kind), list_(list) {
    const DocumentPath parts = SplitDocumentPath(path);
    CheckDocumentName(parts.name);
    if (kind > dkScript) {
        throw EBadDocumentName((Tr("mesUnknownFileType", "Неизвестный тип документа") +
                                QStringLiteral(": \"%1\"").arg(parts.name)).toStdString());
    }
    Name = parts.name;
    Dir = parts.dir.isEmpty() ? DefaultDocumentFolder(Ide().ExePath, Name) : parts.dir;
    MakeDirectories(Dir.toStdString());  // a folder that cannot be made shows when a file is written
    Caption = WithoutExt(Name);

    Project = list.ProjectTabFor(*this);
    if (kind != dkScript) {
        if (Ide().MakeModelTab) {
            Model = Ide().MakeModelTab(*this);
        } else {
            Model = std::make_unique<CSubPage>(*this, skModel);
            Model->FileName = ChangeFileExt(Model->FileName, ExtensionOf(*Model));
        }
    }
    Script = std::make_unique<CScriptPage>(*this);
    (kind == dkScript ? static_cast<CSubPage*>(Script.get()) : Model.get())->Select();

    if (kind == dkMain) {
        Parameters = {{QStringLiteral("ANumber"), QStringLiteral("string"),
                       Tr("strCallerNumber", "Номер звонящего абонента")},
                      {QStringLiteral("BNumber"), QStringLiteral("string"),
                       Tr("strNumber", "Номер набранный абонентом")}};
    }
    Includes.clear();
}

CPage::~CPage() {
    Script.reset();
    Model.reset();
}

CIdeState& CPage::Ide() const {
    return list_.Ide();
}

CIdeHost* CPage::Host() const {
    return list_.Ide().Host;
}

void CPage::SaveAll() {
    for (CSubPage* tab : SubPages) tab->Save();
}

void CPage::SetFileNames(const QString& name) {
    CheckDocumentName(name);
    Name = name;
    for (CSubPage* tab : SubPages) tab->FileName = ChangeFileExt(name, ExtensionOf(*tab));
}

QString CPage::PathUnder(const CSubPage& tab, const QString& name) const {
    return Dir + ChangeFileExt(name, ExtensionOf(tab));
}

void CPage::DeleteFiles() {
    for (CSubPage* tab : SubPages) QFile::remove(tab->FilePath());  // a missing file is skipped
}

void CPage::Rename(const QString& newName, bool replace) {
    CheckDocumentName(newName);
    std::vector<QString> oldPaths;
    for (CSubPage* tab : SubPages) oldPaths.push_back(tab->FilePath());
    const QString oldName = Name;
    SetFileNames(newName);
    const auto refuse = [&](const QString& target) {
        SetFileNames(oldName);
        throw std::runtime_error((Tr("mesFileExists", "Файл уже существует") + QStringLiteral(" \"%1\"").arg(target))
                                     .toStdString());
    };
    // Everything that can refuse is checked before any file changes: the document's files go
    // over files that are not its own only when the user agreed, and never over a folder.
    std::vector<QString> replaced;
    for (size_t i = 0; i < SubPages.size(); ++i) {
        const QString target = SubPages[i]->FilePath();
        if (target == oldPaths[i] || !QFileInfo::exists(target)) continue;
        if (!replace || QFileInfo(target).isDir()) refuse(target);
        replaced.push_back(target);
    }
    // The replaced files step aside until the document is written under the new names, and come
    // back when anything fails on the way.
    std::vector<std::pair<QString, QString>> aside;
    try {
        for (const QString& target : replaced) {
            const QString parked = target + QStringLiteral(".~replaced");
            QFile::remove(parked);
            if (!QFile::rename(target, parked)) refuse(target);
            aside.emplace_back(target, parked);
        }
        // The old files move to the new names first, so a tab that writes nothing of its own, or
        // a write that fails, still leaves the last saved text on disk.
        for (size_t i = 0; i < SubPages.size(); ++i) {
            const QString target = SubPages[i]->FilePath();
            if (target != oldPaths[i] && QFile::exists(oldPaths[i])) QFile::rename(oldPaths[i], target);
        }
        SaveAll();
    } catch (...) {
        for (size_t i = 0; i < SubPages.size(); ++i) {
            const QString target = SubPages[i]->FilePath();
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
    for (const auto& [target, parked] : aside) QFile::remove(parked);
    Caption = newName;
    if (CIdeHost* host = Host()) {
        host->CaptionsChanged(*this);
        if (list_.ProjectTab())
            host->SetWindowCaption(QStringLiteral("%1 - %2").arg(QLatin1String(kAppTitle),
                                                                 WithoutExt(list_.ProjectTab()->FileName)));
    }
}

std::optional<QStringList> CPage::ScriptLines() const {
    if (!Script) return std::nullopt;
    return Script->Lines();
}

QString CPage::SetModified(bool flag) {
    bool modified = flag;
    for (const CSubPage* tab : SubPages) modified = modified || tab->IsModified();
    State = modified ? ModifiedMark() : QString();
    if (CIdeHost* host = Host()) {
        host->ShowStatus(1, State);
        host->CommandStateChanged();
    }
    return State;
}

CSubPage* CPage::TabAt(int index) const {
    return index >= 0 && index < static_cast<int>(SubPages.size()) ? SubPages[static_cast<size_t>(index)] : nullptr;
}

CSubPage* CPage::CurrentSubPage() const {
    return TabAt(Current);
}

bool CPage::IsProjectDocument() const {
    return !SubPages.empty() && SubPages.front() == list_.ProjectTab();
}

bool CPage::IsModelDocument() const {
    const CSubPage* tab = CurrentSubPage();
    return tab && tab->Kind == skModel;
}

void CPage::MarkCurrent(int activeIndex) {
    for (CSubPage* tab : SubPages) {
        if (tab->IsCurrent && tab->TabIndex != activeIndex) tab->Deactivate();
        tab->IsCurrent = false;
    }
    if (CSubPage* tab = TabAt(activeIndex)) tab->IsCurrent = true;
}

void CPage::TabMouseDown(int activeIndex) {
    MarkCurrent(activeIndex);
    if (CSubPage* tab = TabAt(activeIndex)) tab->Activate();
}

void CPage::TabChange(int activeIndex) {
    MarkCurrent(activeIndex);
    if (CSubPage* tab = TabAt(activeIndex)) tab->Select();  // sets Current and activates
}

}  // namespace vqz::ide
