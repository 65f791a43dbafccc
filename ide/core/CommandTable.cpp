// The rows of the main window's commands, in the order their texts are first written to the
// message table.
#include "ide/core/CIdeCommands.h"

#include "ide/core/CPageList.h"
#include "ide/core/CSubPage.h"
#include "ide/core/IModelTab.h"
#include "ide/core/IProjectWindow.h"
#include "ide/core/ProjectBuild.h"

namespace vqz::ide {

using C = CIdeCommands;
using B = CommandBar;
using I = CommandIcon;

// The enabled test for commands that need no open project.
bool CIdeCommands::Always(const CIdeCommands&) {
    return true;
}

// Keeps a command disabled at all times. actHelp and actOpen use it.
bool CIdeCommands::Never(const CIdeCommands&) {
    return false;
}

// A project counts as open while the page list holds any page. actExit makes the same test before
// it closes the project.
bool CIdeCommands::ProjectOpen(const CIdeCommands& c) {
    return !c.pages_.Empty();
}

// Designated initializers must follow CommandRow's member order, and every member left out is
// value-initialized. Row order here is not menu order: BarItems sorts by group and order, so File
// shows New project | New model, New script | Open, Save as, Save, Save all | Close project |
// Exit. The doubled braces hold the places array, and unused places get bar None.
const CommandRow CIdeCommands::kRows[] = {
    {.name = "actGenerate",
     .text = {"actGen", "Сгенерировать", "actGenHint", "Сгенерировать сценарий", "г"},
     .keys = "Shift+F7",
     .icon = I::Generate,
     .places = {{{B::mmModel, 0, 1}, {B::pmModel, 0, 0}, {B::ToolBarBuild, 0, 0}}},
     .enabled = [](const C& c) { return ModelSide(c.Current()) != nullptr; },
     .run = [](C& c) { ModelSide(c.Current())->GenerateScript(); }},
    {.name = "actCompile",
     .text = {"actCompile", "Компилировать", "actCompileHint", "Компилировать скрипт", "м"},
     .keys = "F7",
     .icon = I::Compile,
     .places = {{{B::mmScript, 0, 1}, {B::pmScript, 0, 0}, {B::ToolBarBuild, 0, 1}}},
     .enabled = [](const C& c) { return ProjectOpen(c) && c.CurrentIs(skScript); },
     .run =
         [](C& c) {
             // The build runs on the active page and gets the window. The status bar is refreshed
             // after the build returns.
             BuildProject(*c.Active(), c.window_);
             c.window_.UpdateStatusBar();
         }},
    {.name = "actNewProject",
     .text = {"actNewProject", "Новый проект", "actNewProjectHint", "Создать новый проект", "Н"},
     .keys = "Ctrl+N",
     .icon = I::NewProject,
     .places = {{{B::mmFile, 0, 0}, {B::ToolBarFile, 0, 0}}},
     .enabled = Always,
     .run = [](C& c) { c.NewProject(); }},
    {.name = "actOpenProject",
     .text = {"actOpenProject", "Открыть проект", "actOpenProjectHint", "Открыть существующий проект", "О"},
     .keys = "Ctrl+O",
     .icon = I::OpenProject,
     .places = {{{B::mmFile, 2, 0}, {B::ToolBarFile, 1, 0}}},
     .enabled = Always,
     .run = [](C& c) { c.OpenProject(); }},
    {.name = "actSave",
     .text = {"actSave", "Сохранить", "actSaveHint", "Сохранить текущий файл", "С"},
     .keys = "Ctrl+S",
     .icon = I::Save,
     .places = {{{B::mmFile, 2, 2}, {B::pmModel, 3, 1}, {B::ToolBarFile, 2, 0}}},
     .enabled = [](const C& c) { return ProjectOpen(c) && c.Active() && c.Active()->IsModified(); },
     .run =
         [](C& c) {
             // Saves every file of the active page, not only its current sub-page. The command is
             // enabled only while that page reports a modification.
             c.Active()->SaveAll();
             c.window_.UpdateStatusBar();
         }},
    {.name = "actSaveAll",
     .text = {"actSaveAll", "Сохранить все", "actSaveAllHint", "Сохранить все файлы", "е"},
     .icon = I::SaveAll,
     .places = {{{B::mmFile, 2, 3}, {B::ToolBarFile, 2, 1}}},
     .enabled = ProjectOpen,
     .run =
         [](C& c) {
             // Unlike actSave, this goes to the project page whatever page is active, and it stays
             // enabled even when nothing is modified.
             c.pages_.ProjectPage()->SaveAll();
             c.window_.UpdateStatusBar();
         }},
    {.name = "actAddFile",
     .text = {"actAddFile", "Добавить", "actAddFileHint", "Добавить файл в проект", "Д"},
     .keys = "Ctrl+Shift+O",
     .icon = I::AddFile,
     .places = {{{B::mmProject, 0, 1}, {B::ToolBarFile, 2, 2}}},
     .enabled = ProjectOpen,
     .run = [](C& c) { c.AddFile(); }},
    {.name = "actUndo",
     .text = {"actUndo", "Отменить", "actUndoHint", "Отменить предыдущее действие", "О"},
     .keys = "Ctrl+Z",
     .keysWhileEnabled = true,
     .icon = I::Undo,
     .places = {{{B::mmPravka, 0, 0}, {B::pmModel, 2, 0}, {B::pmScript, 1, 0}, {B::ToolBarEdit, 0, 0}}},
     .enabled = [](const C& c) { return c.Current() && c.Current()->CanUndo(); },
     .run = [](C& c) { c.Current()->Undo(); }},
    {.name = "actRedo",
     .text = {"actRedo", "Повторить", "actRedoHint", "Повторить отмененное действие", "р"},
     .keys = "Ctrl+Shift+Z",
     .keysWhileEnabled = true,
     .icon = I::Redo,
     .places = {{{B::mmPravka, 0, 1}, {B::pmModel, 2, 1}, {B::pmScript, 1, 1}, {B::ToolBarEdit, 0, 1}}},
     .enabled = [](const C& c) { return c.Current() && c.Current()->CanRedo(); },
     .run = [](C& c) { c.Current()->Redo(); }},
    {.name = "actCut",
     .text = {"actCut", "Вырезать", "actCutHint", "Вырезать выделение", "В"},
     .keys = "Ctrl+X",
     .keysWhileEnabled = true,
     .icon = I::Cut,
     .places = {{{B::mmPravka, 1, 0}, {B::pmObject, 0, 1}, {B::pmScript, 2, 0}, {B::ToolBarEdit, 1, 0}}},
     .enabled = [](const C& c) { return c.Current() && c.Current()->CanCopy(); },
     .run = [](C& c) { c.Current()->Cut(); }},
    {.name = "actCopy",
     .text = {"actCopy", "Копировать", "actCopyHint", "Копировать выделение", "К"},
     .keys = "Ctrl+C Ctrl+Ins",
     .keysWhileEnabled = true,
     .icon = I::Copy,
     .places = {{{B::mmPravka, 1, 1}, {B::pmObject, 0, 0}, {B::pmScript, 2, 1}, {B::ToolBarEdit, 1, 1}}},
     .enabled = [](const C& c) { return c.Current() && c.Current()->CanCopy(); },
     .run = [](C& c) { c.Current()->Copy(); }},
    {.name = "actPaste",
     .text = {"actPaste", "Вставить", "actPasteHint", "Вставить скопированный элемент", "т"},
     .keys = "Ctrl+V Shift+Ins",
     .keysWhileEnabled = true,
     .icon = I::Paste,
     .places = {{{B::mmPravka, 1, 2}, {B::pmModel, 1, 1}, {B::pmScript, 2, 2}, {B::ToolBarEdit, 1, 2}}},
     .enabled = [](const C& c) { return c.Current() && c.Current()->CanPaste(); },
     .run = [](C& c) { c.Current()->Paste(); }},
    {.name = "actSelectAll",
     .text = {"actSelectAll", "Выделить все", "actSelectAllHint", "Выделить все", "д"},
     .keys = "Ctrl+A",
     .icon = I::SelectAll,
     .places = {{{B::mmPravka, 2, 0}, {B::pmModel, 1, 0}, {B::pmScript, 3, 0}, {B::ToolBarEdit, 2, 0}}},
     .enabled = [](const C& c) { return c.Current() && c.Current()->CanSelectAll(); },
     .run = [](C& c) { c.Current()->SelectAll(); }},
    {.name = "actNewModel",
     .text = {"actNewModel", "Новая модель", "actNewModelHint", "Создать новую модель", "м"},
     .icon = I::NewModel,
     .places = {{{B::mmFile, 1, 0}, {B::mmModel, 0, 0}, {B::ToolBarFile, 0, 1}}},
     .enabled = ProjectOpen,
     .run = [](C& c) { c.NewDocument(dkModel); }},
    {.name = "actNewScript",
     .text = {"actNewScript", "Новый сценарий", "actNewScriptHint", "Создать новый сценарий", "ц"},
     .icon = I::NewScript,
     .places = {{{B::mmFile, 1, 1}, {B::mmScript, 0, 0}, {B::ToolBarFile, 0, 2}}},
     .enabled = ProjectOpen,
     .run = [](C& c) { c.NewDocument(dkScript); }},
    {.name = "actDelAction",
     .text = {"actDelAction", "Удалить объект", "actDelActionHint", "Удалить выделенные объекты", "У"},
     .keys = "Del",
     .keysWhileEnabled = true,
     .places = {{{B::pmObject, 0, 2}}},
     .enabled =
         [](const C& c) {
             // Del belongs to this action only while it is enabled. Requiring the focus on the
             // active page's inner control as well lets Del reach any other focused control.
             const IModelEditing* model = c.CurrentModelEditing();
             return model && model->HasSelection() && c.window_.InnerControlHasFocus(*c.Active());
         },
     .run = [](C& c) { c.CurrentModelEditing()->DeleteSelection(); }},
    {.name = "actSettings",
     .text = {"actSettings", "Свойства", "actSettingsHint", "Открыть окно свойств", "С"},
     .places = {{{B::pmObject, 1, 0}}},
     .enabled = Always,
     .run =
         [](C& c) {
             // The command is always enabled, so run makes its own checks. It needs an active page
             // with a model, a ModelEditing callback, and a model returned by that callback, and
             // it does nothing if any of these is missing.
             const CPage* page = c.Active();
             if (page && page->Model() && c.ModelEditing)
                 if (IModelEditing* model = c.ModelEditing(*page)) model->ShowCurrentActionProperties();
         }},
    {.name = "actCloseProject",
     .text = {"actCloseProject", "Закрыть проект", "actCloseProjectHint", "Закрыть открытый проект", "З"},
     .places = {{{B::mmFile, 3, 0}}},
     .enabled = ProjectOpen,
     .run =
         [](C& c) {
             // The status bar is refreshed after closing so that it no longer describes the closed
             // project.
             c.CloseProject();
             c.window_.UpdateStatusBar();
         }},
    {.name = "actExit",
     .text = {"actExit", "Выход", "actExitHint", "Зыход из программы", "В"},
     .keys = "Alt+F4",
     .icon = I::Exit,
     .places = {{{B::mmFile, 4, 0}}},
     .enabled = Always,
     .run =
         [](C& c) {
             // With a project open, the window closes only if CloseProject returns true, so a
             // false return keeps it open. With no project open, it closes at once.
             if (!c.pages_.Empty() && !c.CloseProject()) return;
             c.window_.CloseWindow();
         }},
    {.name = "actMakeProject",
     .text = {"actMakeProject", "Собрать проект", "actMakeProjectHint", "Собрать проект, получить объектный файл",
              "С"},
     .keys = "F5",
     .places = {{{B::mmProject, 0, 0}}},
     .enabled = ProjectOpen,
     .run = [](C& c) { c.pages_.ProjectPage()->Make(); }},
    {.name = "actSettingsProject",
     .text = {"actSettingsProject", "Настройки проекта", "actSettingsProjectHint", "Открыть окно настроек проекта",
              "Н"},
     .places = {{{B::mmProject, 1, 0}}},
     .hidden = true,
     .enabled = ProjectOpen},
    {.name = "actRenameModel",
     .text = {"actRenameModel", "Переименовать модель", "actRenameModelHint", "Переименовать модель", "П"},
     .places = {{{B::mmModel, 1, 0}, {B::pmModel, 3, 0}}},
     .enabled = [](const C& c) { return c.CurrentIs(skModel); },
     .run = [](C& c) { c.RenameDocument(ndModel); }},
    {.name = "actDeleteModel",
     .text = {"actDeleteModel", "Удалить модель", "actDeleteModelHint", "Удалить модель из проекта", "У"},
     .places = {{{B::mmModel, 1, 1}, {B::pmModel, 4, 0}}},
     .enabled = [](const C& c) { return c.CurrentIs(skModel) && !c.Active()->IsProjectDocument(); },
     .run = [](C& c) { c.RemoveDocument(); }},
    {.name = "actRenameScript",
     .text = {"actRenameScript", "Переименовать сценарий", "actRenameScriptHint", "Переименовать сценарий из проекта",
              "П"},
     .places = {{{B::mmScript, 1, 0}}},
     .enabled = [](const C& c) { return c.CurrentIs(skScript); },
     .run = [](C& c) { c.RenameDocument(ndScript); }},
    {.name = "actDeleteScript",
     .text = {"actDeleteScript", "Удалить сценарий", "actDeleteScriptHint", "Удалить сценарий из проекта", "У"},
     .places = {{{B::mmScript, 1, 1}}},
     .enabled = [](const C& c) { return c.CurrentIs(skScript) && !c.Active()->IsProjectDocument(); },
     .run = [](C& c) { c.RemoveDocument(); }},
    {.name = "actSettingsEditor",
     .text = {"actSettingsEditor", "Настройки редактора", "actSettingsEditorHint", "Открыть окно настроек редактора",
              "Н"},
     .places = {{{B::mmTools, 0, 0}}},
     .enabled = Always,
     .run = [](C& c) { c.window_.ShowEditorSettings(); }},
    {.name = "actRenameProject",
     .text = {"actRenameProject", "Сохранить проект как", "actRenameProjectHint", "Сохранить проект как", "к"},
     .places = {{{B::mmFile, 2, 1}}},
     .enabled = ProjectOpen,
     .run = [](C& c) { c.SaveProjectAs(); }},
    {.name = "actDeletePoint",
     .text = {"actDeletePoint", "Удалить точку", "actDeletePointHint", "Удалить точку перелома", "У"},
     .places = {{{B::pmPoint, 0, 0}}},
     .enabled = [](const C& c) { return c.CurrentIs(skModel); },
     .run =
         [](C& c) {
             // Enabled checks only that the current sub-page is a model, so run itself skips a
             // null model editor.
             if (IModelEditing* model = c.CurrentModelEditing()) model->DeleteEditedPoint();
         }},
    {.name = "actClearLink",
     .text = {"actClearLink", "Очистить связь", "actClearLinkHint", "Очистить выделенную связь", "О"},
     .places = {{{B::pmLink, 0, 0}}},
     .enabled =
         [](const C& c) {
             // A null model editor disables the command, which lets run dereference the editor
             // without a check.
             const IModelEditing* model = c.CurrentModelEditing();
             return model && model->CanClearEditedLink();
         },
     .run = [](C& c) { c.CurrentModelEditing()->ClearEditedLink(); }},
    {.name = "actHelp",  // no help file is opened
     .text = {"actHelp", "Помощь", "actHelpHint", "Открыть файл помощи", "П"},
     .keys = "F1",
     .places = {{{B::mmHelp, 0, 0}}},
     .enabled = Never},
    {.name = "actAbout",
     .text = {"actAbout", "О программе...", "actAboutHint", "О программе", "О"},
     .icon = I::About,
     .places = {{{B::mmHelp, 1, 0}}},
     .enabled = Always,
     .run = [](C& c) { c.window_.ShowAbout(); }},
    {.name = "actOpen", .enabled = Never},  // in no bar and without texts
};

// The span takes its length from the array, so adding a row needs no count changed anywhere.
std::span<const CommandRow> CIdeCommands::Table() {
    return kRows;
}

}  // namespace vqz::ide
