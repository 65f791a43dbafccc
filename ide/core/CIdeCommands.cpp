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

// The entry with the files its document reads. Where the entry does not name a file, the
// document reads its own one when that is there, so that it never opens empty to be saved over
// a file it did not read; where that is not there either, nothing can be written over, and the
// document opens with a new model or script, which its next save writes.
PageEntry FilesToRead(const PageEntry& entry, const QString& folder) {
    PageEntry named = WithOwnFileNames(entry);
    const auto there = [&folder](const std::optional<QString>& name) {
        const QFileInfo file(folder + SplitDocumentPath(*name).name);
        return file.exists() || file.isSymLink();
    };
    if (!entry.modelFile && named.modelFile && !there(named.modelFile)) named.modelFile.reset();
    if (!entry.scriptFile && named.scriptFile && !there(named.scriptFile)) named.scriptFile.reset();
    return named;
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
    return tab && tab->Kind() == tabKind;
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
        const bool save = Ask(Tr("msSaveProject", "Сохранить проект") + QLatin1Char(' ') + pages_[0].Name() +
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
    newDialog_.Prepare(ndProject, false, QStringLiteral("Project %1").arg(pages_.Count() + 1));
    if (window_.RunNewDialog()) {
        window_.NewDocument(newDialog_.Directory() + newDialog_.Name(), dkMain);
        window_.SetWindowCaption(Caption(newDialog_.Name()));
    }
    window_.UpdateStatusBar();
}

void CIdeCommands::NewDocument(int kind) {
    if (pages_.Empty()) return;
    newDialog_.Prepare(kind, false,
                       (kind == dkModel ? QStringLiteral("Model %1") : QStringLiteral("Script %1")).arg(pages_.Count() + 1));
    if (window_.RunNewDialog()) {
        CPage& page = window_.NewDocument(pages_[0].Dir() + newDialog_.Name(), static_cast<uint8_t>(kind));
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
        const DocumentPath file = SplitDocumentPath(path);
        ReadProject(ReadXmlFile(path), file.dir);
        // Saving writes the project file that was opened, whatever its documents are named.
        pages_.SetProjectFileName(file.name);
    } catch (...) {
        // A project whose project file or main document does not read is not opened: one kept
        // with the documents read so far would write empty ones over the files not read at the
        // next save. The error is shown, then what was read goes without a word written.
        const std::exception_ptr error = std::current_exception();
        GuardedCall(prompts_, [error] { std::rethrow_exception(error); });
        window_.DropAllDocumentWidgets();
        pages_.Clear();
        window_.SetWindowCaption(QString::fromLatin1(kAppTitle));
    }
}

void CIdeCommands::ReadProject(const XmlElement& root, const QString& folder) {
    QStringList duplicates;
    for (const XmlElement& pagesElement : root.children) {
        if (pagesElement.name != QLatin1String("Pages")) continue;
        window_.DropAllDocumentWidgets();
        pages_.Clear();
        int main = -1;
        for (const XmlElement& element : pagesElement.children) {
            if (element.name != QLatin1String("Page")) continue;
            const PageEntry entry = ReadPageXml(element);
            const bool isMain = entry.kind == dkMain && main < 0;
            // One document per file: an entry for files the project already has is dropped; an
            // entry that reads wins over one kept unopened.
            if (const QString owned = pages_.OwnedFileOf(entry, folder); !owned.isEmpty()) {
                const auto replaced =
                    pages_.OpenOverKept(entry, folder, [&] { return OpenEntry(entry, folder, isMain); });
                duplicates << QStringLiteral("%1 (%2)").arg(replaced.value_or(entry.name), owned);
                if (!replaced) continue;
            } else if (!OpenEntry(entry, folder, isMain)) {
                continue;
            }
            if (isMain) {
                window_.SetWindowCaption(Caption(entry.name));
                main = pages_.Count() - 1;
            }
        }
        if (main >= 0) window_.ActivatePage(main);  // the main document's tab stays in front
    }
    if (!duplicates.isEmpty()) {
        Tell(Tr("msDuplicateEntries", "Файл проекта называет эти файлы ещё раз; повторные записи не открыты и "
                                      "уйдут из файла проекта при его сохранении:") +
             QLatin1Char('\n') + duplicates.join(QLatin1Char('\n')));
        ProjectChanged();
    }
    if (!pages_.Kept().empty()) AskAboutKeptEntries();
}

bool CIdeCommands::OpenEntry(const PageEntry& entry, const QString& folder, bool isMain) {
    const auto kind = static_cast<uint8_t>(entry.kind < 0 || entry.kind > 255 ? 255 : entry.kind);
    CPage* page = nullptr;
    try {
        // A name that is no document's (a path, one leading out of the folder) is refused here
        // like a file that does not read: the main document keeps the project closed, any other
        // entry is kept as it is.
        CheckDocumentName(entry.name);
        page = &window_.NewDocument(folder + entry.name, kind);
        page->Restore(FilesToRead(entry, folder));
        return true;
    } catch (const std::exception& e) {
        // Without its main document the project cannot open; any other document whose files do
        // not read, or that would take a file another document holds, stays in the project file
        // as it is, its files untouched, until the user takes it out.
        if (isMain) throw;
        if (page) {
            window_.DropDocumentWidgets(*page);
            pages_.Remove(page->Number());
        }
        pages_.Keep(entry, QString::fromUtf8(e.what()), folder);
        return false;
    }
}

void CIdeCommands::AskAboutKeptEntries() {
    QStringList lines;
    for (const KeptEntry& kept : pages_.Kept()) lines << QStringLiteral("%1: %2").arg(kept.entry.name, kept.reason);
    const QString text = Tr("msDocumentsNotOpened", "Не удалось открыть документы проекта:") + QLatin1Char('\n') +
                         lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                         Tr("msKeepNotOpened", "Они остаются в файле проекта без изменений. Оставить их в проекте?");
    // Keeping is the answer that the box's default button (Enter), its Cancel (Escape, or the
    // box closed) and every answer but an explicit "No" give: an entry leaves the project only
    // when the user says so.
    if (prompts_.Message(TrCommon("Warning", "Внимание!"), text, PromptIcon::Warning, PromptButtons::YesNoCancel) ==
        PromptAnswer::No) {
        pages_.DropKept();
        ProjectChanged();
    }
}

void CIdeCommands::AddFile() {
    const QString path = prompts_.OpenFileName(QString(), QDir::currentPath(), FileDialogFilter());
    if (path.isEmpty()) return;
    const QString fileName = SplitDocumentPath(path).name;
    CPage* target = nullptr;
    for (int i = 0; i < pages_.Count() && !target; ++i) {
        if (WithoutExt(pages_[i].Name()) != WithoutExt(fileName)) continue;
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
    const QString ext = fileName.mid(WithoutExt(fileName).size());
    const int kind = target ? target->Kind() : ext == kModelExtension ? dkModel : ext == kScriptExtension ? dkScript : 255;
    // The files read from beside the picked one are written into the project's folder: one there
    // that is not what they were read from, and that the target does not own, stays as it is.
    const QStringList read = KindFiles(kind, SplitDocumentPath(path).dir, fileName);
    std::vector<PlannedWrite> plan;
    for (const QString& file : KindFiles(kind, pages_[0].Dir(), fileName)) plan.push_back({file, target, false});
    if (const QStringList there = pages_.CheckWrites(plan, read); !there.isEmpty()) {
        Tell(Tr("msAddFileFilesExist", "В каталоге проекта уже есть файлы с таким именем, добавленный файл не может "
                                       "их заменить:") +
             QLatin1Char('\n') + there.join(QLatin1Char('\n')));
        return;
    }
    if (!target) {
        target = &window_.NewDocument(path, static_cast<uint8_t>(kind));  // another kind is refused there
        // Its files go into the project's folder, where nobody else may own them.
        try {
            pages_.MoveInto(*target, pages_[0].Dir());
        } catch (...) {
            window_.DropDocumentWidgets(*target);
            pages_.Remove(target->Number());
            throw;
        }
        ProjectChanged();
    }
    const auto missing = [this](const QString& file) {
        Tell(Tr("msFile", "Файл") + QLatin1Char(' ') + file + QLatin1Char(' ') + Tr("msNotFound", "не найден!"));
    };
    if (target->Script()) {
        const QString script = ChangeFileExt(path, kScriptExtension);
        if (!FileExists(script.toStdString())) return missing(script);
        target->Script()->LoadFile(script);
        target->Script()->Select();
    }
    if (target->Model()) {
        const QString model = ChangeFileExt(path, kModelExtension);
        if (!FileExists(model.toStdString())) return missing(model);
        target->LoadModelFile(model);
        target->Script()->Select();
    }
    pages_.MoveInto(*target, pages_[0].Dir());
    target->SaveAll();
    window_.UpdateStatusBar();
}

void CIdeCommands::RenameDocument(int kind) {
    CPage* page = Active();
    CSubPage* tab = Current();
    if (!page || !tab) return;
    newDialog_.Prepare(kind, true, WithoutExt(tab->FileName()));
    if (!window_.RunNewDialog()) return;
    const QString name = newDialog_.Name();
    // The dialog asked before a script of that name would be replaced: the user agreed that
    // the files of that name give way, all of them or, when the rename fails, none.
    bool replace = false;
    if (page->Script()) {
        const QString script = page->PathUnder(*page->Script(), name);
        replace = script != page->Script()->FilePath() && QFileInfo::exists(script);
    }
    // Another open document that owns files of the new name leaves the project with them: the
    // user is told which, and what of it is unsaved, before anything changes. The main
    // document cannot leave.
    const std::vector<CPage*> leaving = pages_.OwnersUnder(*page, name);
    if (!leaving.empty() && leaving.front()->IsProjectDocument()) {
        Tell(Tr("msProjectNameExists", "Имя файла совпадает с именем проекта! Закройте проект или переименуйте проект!"));
        return;
    }
    if (!leaving.empty() && !Ask(LeavingQuestion(leaving), false)) return;
    const int firstLeaving = leaving.empty() ? -1 : leaving.front()->Number();
    const auto done = [&] {
        if (firstLeaving >= 0) CaptionsRenumbered(firstLeaving);
        // The project file was written with the moved files when there is one.
        if (!QFileInfo::exists(pages_.ProjectPage()->FilePath())) ProjectChanged();
        window_.UpdateStatusBar();
    };
    try {
        pages_.Rename(*page, name, replace, [this](CPage& p) { window_.DropDocumentWidgets(p); });
    } catch (...) {
        // Whatever the rename changed before it failed, the project file may not say yet.
        ProjectChanged();
        done();
        throw;
    }
    done();
}

QString CIdeCommands::LeavingQuestion(const std::vector<CPage*>& leaving) const {
    QStringList lines;
    for (const CPage* other : leaving) {
        lines << (other->IsModified()
                      ? QStringLiteral("\"%1\" - %2").arg(other->Name(), Tr("msHasUnsavedChanges", "есть несохраненные изменения"))
                      : QStringLiteral("\"%1\"").arg(other->Name()));
    }
    return Tr("msRenameTakesDocuments",
              "Файлы с таким именем принадлежат другим документам проекта. Переименование уберет их из проекта:") +
           QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
           Tr("msRenameTakesDocumentsCopies",
              "Их текст вместе с несохраненными изменениями будет сохранен в папке \"Deleted Files\", а их файлы в "
              "каталоге проекта заменены или удалены. Переименовать?");
}

void CIdeCommands::CaptionsRenumbered(int from) {
    if (CIdeHost* host = pages_.Ide().Host)
        for (int i = from; i < pages_.Count(); ++i) host->CaptionsChanged(pages_[i]);
}

void CIdeCommands::SaveProjectAs() {
    CProjectPage* project = pages_.ProjectPage();
    if (!project) return;
    // The documents that did not open cannot move with the others: the project file saved
    // elsewhere would name files it does not have.
    if (!pages_.Kept().empty()) {
        QStringList names;
        for (const KeptEntry& kept : pages_.Kept()) names << kept.entry.name;
        Tell(Tr("msKeptBlockSaveAs", "Проект нельзя сохранить под другим именем, пока в нем есть документы, которые "
                                     "не удалось открыть:") +
             QLatin1Char('\n') + names.join(QLatin1Char('\n')));
        return;
    }
    newDialog_.Prepare(ndProject, true, WithoutExt(project->FileName()));
    if (!window_.RunNewDialog()) return;
    pages_.SaveProjectAs(newDialog_.Directory(), newDialog_.Name(), newDialog_.Agreed());
    window_.SetWindowCaption(Caption(newDialog_.Name()));
    window_.UpdateStatusBar();
}

void CIdeCommands::RemoveDocument() {
    CPage* page = Active();
    if (!page || page->IsProjectDocument()) return;
    const int number = page->Number();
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
        if (WithoutExt(pages_[i].Name()) == WithoutExt(place.file)) {
            target = &pages_[i];
            window_.ActivatePage(i);  // the last match wins
        }
    }
    // A row that names no open document leads nowhere.
    if (!target || !target->Script()) return;
    SelectScriptLine(*target->Script(), place.line);
    target->Script()->Select();
    window_.FocusScriptEditor(*target);
}

}  // namespace vqz::ide
