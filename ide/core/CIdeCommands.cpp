#include "ide/core/CIdeCommands.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <map>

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
    CPage* page = Active();
    return page && CurrentIs(skModel) && ModelEditing ? ModelEditing(*page) : nullptr;
}

bool CIdeCommands::Enabled(const QString& action) const {
    const bool open = !pages_.Empty();
    const CSubPage* tab = Current();
    const CPage* page = Active();
    IModelEditing* model = CurrentModelEditing();
    static const std::map<QString, std::function<bool(bool, const CPage*, const CSubPage*)>> rules = {
        {"actSave", [](bool o, const CPage* p, const CSubPage*) { return o && p && p->IsModified(); }},
        {"actUndo", [](bool, const CPage*, const CSubPage* t) { return t && t->CanUndo(); }},
        {"actRedo", [](bool, const CPage*, const CSubPage* t) { return t && t->CanRedo(); }},
        {"actCut", [](bool, const CPage*, const CSubPage* t) { return t && t->CanCopy(); }},
        {"actCopy", [](bool, const CPage*, const CSubPage* t) { return t && t->CanCopy(); }},
        {"actPaste", [](bool, const CPage*, const CSubPage* t) { return t && t->CanPaste(); }},
        {"actSelectAll", [](bool, const CPage*, const CSubPage* t) { return t && t->CanSelectAll(); }},
        {"actCompile", [](bool o, const CPage*, const CSubPage* t) { return o && t && t->Kind == skScript; }},
        {"actGenerate",
         [](bool, const CPage*, const CSubPage* t) { return t && ModelSide(const_cast<CSubPage*>(t)); }},
        {"actRenameModel", [](bool, const CPage*, const CSubPage* t) { return t && t->Kind == skModel; }},
        {"actRenameScript", [](bool, const CPage*, const CSubPage* t) { return t && t->Kind == skScript; }},
        {"actDeleteModel",
         [](bool, const CPage* p, const CSubPage* t) { return p && !p->IsProjectDocument() && t && t->Kind == skModel; }},
        {"actDeleteScript",
         [](bool, const CPage* p, const CSubPage* t) { return p && !p->IsProjectDocument() && t && t->Kind == skScript; }},
        {"actDeletePoint", [](bool, const CPage*, const CSubPage* t) { return t && t->Kind == skModel; }},
    };
    if (const auto it = rules.find(action); it != rules.end()) return it->second(open, page, tab);
    if (action == QLatin1String("actDelAction"))
        return model && model->HasSelection() && window_.InnerControlHasFocus(*page);
    if (action == QLatin1String("actClearLink")) return model && model->CanClearEditedLink();
    if (action == QLatin1String("actHelp") || action == QLatin1String("actOpen")) return false;
    static const QStringList always = {"actNewProject", "actOpenProject",     "actExit",
                                       "actSettings",   "actSettingsEditor", "actAbout"};
    return always.contains(action) || open;
}

void CIdeCommands::Execute(const QString& action) {
    if (!Enabled(action)) return;
    static const std::map<QString, std::function<void(CIdeCommands&)>> commands = {
        {"actNewProject", [](CIdeCommands& c) { c.NewProject(); }},
        {"actOpenProject", [](CIdeCommands& c) { c.OpenProject(); }},
        {"actSave",
         [](CIdeCommands& c) {
             c.Active()->SaveAll();
             c.window_.UpdateStatusBar();
         }},
        {"actSaveAll",
         [](CIdeCommands& c) {
             c.pages_.ProjectPage()->SaveAll();
             c.window_.UpdateStatusBar();
         }},
        {"actCloseProject",
         [](CIdeCommands& c) {
             c.CloseProject();
             c.window_.UpdateStatusBar();
         }},
        {"actExit",
         [](CIdeCommands& c) {
             if (!c.pages_.Empty() && !c.CloseProject()) return;
             c.window_.CloseWindow();
         }},
        {"actNewModel", [](CIdeCommands& c) { c.NewDocument(dkModel); }},
        {"actNewScript", [](CIdeCommands& c) { c.NewDocument(dkScript); }},
        {"actRenameProject", [](CIdeCommands& c) { c.SaveProjectAs(); }},
        {"actMakeProject", [](CIdeCommands& c) { c.pages_.ProjectPage()->Make(); }},
        {"actAddFile", [](CIdeCommands& c) { c.AddFile(); }},
        {"actCompile",
         [](CIdeCommands& c) {
             BuildProject(*c.Active(), c.window_);
             c.window_.UpdateStatusBar();
         }},
        {"actGenerate", [](CIdeCommands& c) { ModelSide(c.Current())->GenerateScript(); }},
        {"actRenameModel", [](CIdeCommands& c) { c.RenameDocument(ndModel); }},
        {"actRenameScript", [](CIdeCommands& c) { c.RenameDocument(ndScript); }},
        {"actDeleteModel", [](CIdeCommands& c) { c.RemoveDocument(); }},
        {"actDeleteScript", [](CIdeCommands& c) { c.RemoveDocument(); }},
        {"actUndo", [](CIdeCommands& c) { c.Current()->Undo(); }},
        {"actRedo", [](CIdeCommands& c) { c.Current()->Redo(); }},
        {"actCut", [](CIdeCommands& c) { c.Current()->Cut(); }},
        {"actCopy", [](CIdeCommands& c) { c.Current()->Copy(); }},
        {"actPaste", [](CIdeCommands& c) { c.Current()->Paste(); }},
        {"actSelectAll", [](CIdeCommands& c) { c.Current()->SelectAll(); }},
        {"actDelAction", [](CIdeCommands& c) { c.CurrentModelEditing()->DeleteSelection(); }},
        {"actSettings",
         [](CIdeCommands& c) {
             CPage* page = c.Active();
             if (page && page->Model && c.ModelEditing)
                 if (IModelEditing* model = c.ModelEditing(*page)) model->ShowCurrentActionProperties();
         }},
        {"actDeletePoint",
         [](CIdeCommands& c) {
             if (IModelEditing* model = c.CurrentModelEditing()) model->DeleteEditedPoint();
         }},
        {"actClearLink", [](CIdeCommands& c) { c.CurrentModelEditing()->ClearEditedLink(); }},
        {"actSettingsEditor", [](CIdeCommands& c) { c.window_.ShowEditorSettings(); }},
        {"actAbout", [](CIdeCommands& c) { c.window_.ShowAbout(); }},
    };
    if (const auto it = commands.find(action); it != commands.end()) it->second(*this);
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
        window_.NewDocument(pages_[0].Dir + newDialog_.Name, static_cast<uint8_t>(kind));
        ProjectChanged();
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
    const QString folder = SplitDocumentPath(path).dir;
    const XmlElement root = ReadXmlFile(path);  // a file that does not read changes nothing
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
    // The user agreed to replace the script of that name.
    if (page->Script) {
        const QString script = page->Dir + ChangeFileExt(newDialog_.Name, QStringLiteral(".mv"));
        if (script != page->Script->FilePath()) QFile::remove(script);
    }
    page->Rename(newDialog_.Name);
    ProjectChanged();
    window_.UpdateStatusBar();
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
        if (CIdeHost* host = pages_.Ide().Host)
            for (int i = number; i < pages_.Count(); ++i) host->CaptionsChanged(pages_[i]);  // renumbered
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
