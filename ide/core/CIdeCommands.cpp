#include "ide/core/CIdeCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPageList.h"
#include "ide/core/DocumentName.h"
#include "ide/core/IModelTab.h"
#include "ide/core/MainFormTexts.h"
#include "ide/core/IProjectWindow.h"
#include "ide/core/ProjectBuild.h"
#include "ide/core/ProjectFile.h"
#include "ide/core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// Selects the whole line (from 1) in the script's editor.
void SelectScriptLine(CScriptPage& script, int line) {
    const QTextBlock block = script.Document()->findBlockByNumber(line - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    script.SetTextCursor(cursor);
}

}  // namespace

CIdeCommands::CIdeCommands(CPageList& pages, IProjectWindow& window, Prompts& prompts)
    : pages_(pages), window_(window), prompts_(prompts), newDialog_(pages, pages.Ide().ExePath) {}

CPage* CIdeCommands::Active() const {
    return pages_.Empty() ? nullptr : window_.ActivePage();
}

CSubPage* CIdeCommands::Current() const {
    const CPage* page = Active();
    return page ? page->CurrentSubPage() : nullptr;
}

bool CIdeCommands::CurrentIs(int tabKind) const {
    const CSubPage* tab = Current();
    return tab && tab->Kind == tabKind;
}

IModelEditing* CIdeCommands::CurrentModelEditing() const {
    const CPage* page = Active();
    return page && CurrentIs(skModel) && ModelEditing ? ModelEditing(*page) : nullptr;
}

const CommandRow& CIdeCommands::Row(const QString& action) {
    for (const CommandRow& row : Table())
        if (action == QLatin1String(row.name)) return row;
    throw EUnknownCommand("no command row for " + action.toStdString());
}

void CIdeCommands::Execute(const CommandRow& row) {
    // A value still being typed into a cell belongs to what the command saves, builds or closes.
    window_.CommitOpenEdits();
    if (row.run && Enabled(row)) row.run(*this);
}

bool CIdeCommands::Ask(const QString& text, bool withCancel, bool* cancelled) const {
    const PromptAnswer answer = prompts_.Message(TrCommon("Warning", "Внимание!"), text, PromptIcon::Question,
                                                 withCancel ? PromptButtons::YesNoCancel : PromptButtons::YesNo);
    if (cancelled) *cancelled = answer == PromptAnswer::Cancel;
    return answer == PromptAnswer::Yes;
}

void CIdeCommands::Tell(const QString& text) const {
    prompts_.ShowWarning(text);
}

QString CIdeCommands::Caption(const QString& projectName) const {
    return QStringLiteral("%1 - %2").arg(QLatin1String(kAppTitle), WithoutExt(SplitDocumentPath(projectName).name));
}

void CIdeCommands::ProjectChanged() {
    if (CProjectPage* project = pages_.ProjectPage()) project->SetModified(true);
}

bool CIdeCommands::CloseProject() {
    if (pages_.Empty() || !pages_[0].IsProjectDocument()) return true;
    window_.CommitOpenEdits();  // the window's own close comes here without a command
    // Every unsaved change counts, not only the main document's: nothing is dropped unasked.
    bool modified = false;
    for (int i = 0; i < pages_.Count(); ++i) modified = modified || pages_[i].IsModified();
    if (modified) {
        bool cancelled = false;
        const bool save = Ask(Tr("msSaveProject", "Сохранить проект") + QLatin1Char(' ') + pages_[0].Name +
                                  QLatin1Char('?'),
                              true, &cancelled);
        if (cancelled) return false;
        pages_.ProjectPage()->Close(save);
    }
    window_.DropAllDocumentWidgets();
    pages_.Clear();
    window_.UpdateStatusBar();
    return true;
}

void CIdeCommands::NewProject() {
    if (!CloseProject()) return;
    newDialog_.Kind = ndProject;
    newDialog_.RenameMode = false;
    newDialog_.Name = QStringLiteral("Project %1").arg(pages_.Count() + 1);
    if (window_.RunNewDialog()) {
        window_.NewDocument(newDialog_.Directory + newDialog_.Name, dkMain);
        window_.SetWindowCaption(Caption(newDialog_.Name));
    }
    window_.UpdateStatusBar();
}

void CIdeCommands::NewDocument(int kind) {
    if (pages_.Empty()) return;
    newDialog_.Kind = kind;
    newDialog_.RenameMode = false;
    newDialog_.Name = (kind == dkModel ? QStringLiteral("Model %1") : QStringLiteral("Script %1")).arg(pages_.Count() + 1);
    if (window_.RunNewDialog()) {
        CPage& page = window_.NewDocument(pages_[0].Dir + newDialog_.Name, static_cast<uint8_t>(kind));
        ProjectChanged();
        if (kind == dkScript) window_.FocusScriptEditor(page);  // typing goes into the new text at once
    }
    window_.UpdateStatusBar();
}

void CIdeCommands::OpenProject() {
    if (!CloseProject()) return;
    const QString path = prompts_.OpenFileName(
        QString(), QString(), Tr("msProjDialog", "Файл проекта Flowsmith (*.fsprj)|*.fsprj"));
    if (!path.isEmpty()) OpenProject(path);
    window_.UpdateStatusBar();
}

void CIdeCommands::OpenProject(const QString& path) {
    try {
        ReadProject(ReadXmlFile(path), SplitDocumentPath(path).dir);
    } catch (...) {
        // A project is open whole or not at all: one kept with the documents read so far would
        // write empty ones over the files not read at the next save. The error is shown, then
        // what was read goes without a word written.
        const std::exception_ptr error = std::current_exception();
        GuardedCall(prompts_, [error] { std::rethrow_exception(error); });
        window_.DropAllDocumentWidgets();
        pages_.Clear();
        window_.SetWindowCaption(QString::fromLatin1(kAppTitle));
    }
}

void CIdeCommands::ReadProject(const XmlElement& root, const QString& folder) {
    for (const XmlElement& pagesElement : root.children) {
        if (pagesElement.name != QLatin1String("Pages")) continue;
        window_.DropAllDocumentWidgets();
        pages_.Clear();
        int main = -1;
        for (const XmlElement& element : pagesElement.children) {
            if (element.name != QLatin1String("Page")) continue;
            const int kind = PageKind(element);
            const QString name = element.Value(QStringLiteral("filename"));
            CheckDocumentName(name);  // a document lives in the project's folder
            CPage& page = window_.NewDocument(folder + name, static_cast<uint8_t>(kind < 0 || kind > 255 ? 255 : kind));
            ReadPageXml(page, element);
            if (kind == dkMain) {
                window_.SetWindowCaption(Caption(name));
                main = page.Number;
            }
        }
        if (main >= 0) window_.ActivatePage(main);  // the main document's tab stays in front
    }
}

void CIdeCommands::AddFile() {
    const QString path = prompts_.OpenFileName(QString(), QDir::currentPath(), FileDialogFilter());
    if (path.isEmpty()) return;
    const QString fileName = SplitDocumentPath(path).name;
    CPage* target = nullptr;
    for (int i = 0; i < pages_.Count() && !target; ++i) {
        if (WithoutExt(pages_[i].Name) != WithoutExt(fileName)) continue;
        if (i == 0) {
            Tell(Tr("msProjectNameExists",
                    "Имя файла совпадает с именем проекта! Закройте проект или переименуйте проект!"));
            return;
        }
        if (!Ask(Tr("msFileExistsInProject", "Файл с таким именем уже имеется в проекте! Заменить его на новый?"),
                 false))
            return;
        target = &pages_[i];
    }
    if (!target) {
        const QString ext = fileName.mid(WithoutExt(fileName).size());
        const int kind = ext == QLatin1String(".mmd") ? dkModel : ext == QLatin1String(".mv") ? dkScript : 255;
        target = &window_.NewDocument(path, static_cast<uint8_t>(kind));  // another kind is refused there
        ProjectChanged();
    }
    const auto missing = [this](const QString& file) {
        Tell(Tr("msFile", "Файл") + QLatin1Char(' ') + file + QLatin1Char(' ') + Tr("msNotFound", "не найден!"));
    };
    if (target->Script) {
        const QString script = ChangeFileExt(path, QStringLiteral(".mv"));
        if (!FileExists(script.toStdString())) return missing(script);
        target->Script->LoadFile(script);
        target->Script->Select();
    }
    if (target->Model) {
        const QString model = ChangeFileExt(path, QStringLiteral(".mmd"));
        if (!FileExists(model.toStdString())) return missing(model);
        if (IModelTab* side = ModelSide(target->Model.get()))
            side->LoadFile(model);
        else
            target->Model->FileName = SplitDocumentPath(model).name;
        target->Script->Select();
    }
    target->Dir = pages_[0].Dir;
    target->SaveAll();
    window_.UpdateStatusBar();
}

void CIdeCommands::RenameDocument(int kind) {
    CPage* page = Active();
    CSubPage* tab = Current();
    if (!page || !tab) return;
    newDialog_.RenameMode = true;
    newDialog_.Name = WithoutExt(tab->FileName);
    newDialog_.Kind = kind;
    if (!window_.RunNewDialog()) return;
    const QString name = newDialog_.Name;
    // The dialog asked before a script of that name would be replaced: the user agreed that
    // the files of that name give way, all of them or, when the rename fails, none.
    bool replace = false;
    if (page->Script) {
        const QString script = page->PathUnder(*page->Script, name);
        replace = script != page->Script->FilePath() && QFileInfo::exists(script);
    }
    // Another open document that owns files of the new name gives way with them: exactly one
    // document owns a file. The main document cannot give way; one not yet written was not
    // asked about by the dialog.
    const std::vector<int> owners = OtherOwners(*page, name);
    if (!owners.empty() && owners.front() == 0) {
        Tell(Tr("msProjectNameExists", "Имя файла совпадает с именем проекта! Закройте проект или переименуйте проект!"));
        return;
    }
    if (!owners.empty() && !replace) {
        if (!Ask(Tr("msFileExistsDoRename", "Файл с таким именем уже существует! Заменить его?"), false)) return;
        replace = true;
    }
    page->Rename(name, replace);
    // The replaced documents leave the project unsaved: their files are the renamed one's now.
    for (auto number = owners.rbegin(); number != owners.rend(); ++number) {
        window_.DropDocumentWidgets(pages_[*number]);
        pages_.Remove(*number);
    }
    if (!owners.empty()) CaptionsRenumbered(owners.front());
    ProjectChanged();
    window_.UpdateStatusBar();
}

std::vector<int> CIdeCommands::OtherOwners(const CPage& page, const QString& newName) const {
    QStringList taken;
    for (const CSubPage* tab : page.SubPages)
        taken << QDir::cleanPath(page.PathUnder(*tab, newName));
    std::vector<int> owners;
    for (int i = 0; i < pages_.Count(); ++i) {
        const CPage& other = pages_[i];
        if (&other == &page) continue;
        for (const CSubPage* tab : other.SubPages) {
            if (taken.contains(QDir::cleanPath(tab->FilePath()))) {
                owners.push_back(i);
                break;
            }
        }
    }
    return owners;
}

void CIdeCommands::CaptionsRenumbered(int from) {
    if (CIdeHost* host = pages_.Ide().Host)
        for (int i = from; i < pages_.Count(); ++i) host->CaptionsChanged(pages_[i]);
}

void CIdeCommands::SaveProjectAs() {
    CProjectPage* project = pages_.ProjectPage();
    if (!project) return;
    newDialog_.RenameMode = true;
    newDialog_.Name = WithoutExt(project->FileName);
    newDialog_.Kind = ndProject;
    if (!window_.RunNewDialog()) return;
    for (int i = 0; i < pages_.Count(); ++i) {
        pages_[i].Dir = newDialog_.Directory;
        pages_[i].SaveAll();
    }
    // The user agreed to overwrite the project file of that name.
    const QString file = newDialog_.Directory + ChangeFileExt(newDialog_.Name, QStringLiteral(".fsprj"));
    if (file != project->FilePath()) QFile::remove(file);
    pages_[0].Rename(newDialog_.Name);
    window_.UpdateStatusBar();
}

void CIdeCommands::RemoveDocument() {
    CPage* page = Active();
    if (!page || page->IsProjectDocument()) return;
    const int number = page->Number;
    if (pages_.ProjectPage()->RemovePage(*page, prompts_, [this](CPage& p) { window_.DropDocumentWidgets(p); })) {
        ProjectChanged();
        CaptionsRenumbered(number);
    }
    window_.UpdateStatusBar();
}

void CIdeCommands::GoToError(const QString& key) {
    const ErrorPlace place = ParseErrorKey(key);
    if (place.line == 0) return;
    CPage* target = nullptr;
    for (int i = 0; i < pages_.Count(); ++i) {
        if (WithoutExt(pages_[i].Name) == WithoutExt(place.file)) {
            target = &pages_[i];
            window_.ActivatePage(i);  // the last match wins
        }
    }
    // A row that names no open document leads nowhere.
    if (!target || !target->Script) return;
    SelectScriptLine(*target->Script, place.line);
    target->Script->Select();
    window_.FocusScriptEditor(*target);
}

}  // namespace vqz::ide
