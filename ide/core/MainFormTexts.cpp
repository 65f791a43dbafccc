#include "ide/core/MainFormTexts.h"

#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

const std::array<MenuText, 7> kMenuTexts{{
    {"mmFile", "File", "Файл"},
    {"mmPravka", "Edit", "Правка"},
    {"mmProject", "Project", "Проект"},
    {"mmModel", "Model", "Модель"},
    {"mmScript", "Script", "Сценарий"},
    {"mmTools", "Settings", "Настройки"},
    {"mmHelp", "Help", "Помощь"},
}};

const std::array<CommandText, 31> kCommandTexts{{
    {"actGenerate", "actGen", "Сгенерировать", "actGenHint", "Сгенерировать сценарий"},
    {"actCompile", "actCompile", "Компилировать", "actCompileHint", "Компилировать скрипт"},
    {"actNewProject", "actNewProject", "Новый проект", "actNewProjectHint", "Создать новый проект"},
    {"actOpenProject", "actOpenProject", "Открыть проект", "actOpenProjectHint", "Открыть существующий проект"},
    {"actSave", "actSave", "Сохранить", "actSaveHint", "Сохранить текущий файл"},
    {"actSaveAll", "actSaveAll", "Сохранить все", "actSaveAllHint", "Сохранить все файлы"},
    {"actAddFile", "actAddFile", "Добавить", "actAddFileHint", "Добавить файл в проект"},
    {"actUndo", "actUndo", "Отменить", "actUndoHint", "Отменить предыдущее действие"},
    {"actRedo", "actRedo", "Повторить", "actRedoHint", "Повторить отмененное действие"},
    {"actCut", "actCut", "Вырезать", "actCutHint", "Вырезать выделение"},
    {"actCopy", "actCopy", "Копировать", "actCopyHint", "Копировать выделение"},
    {"actPaste", "actPaste", "Вставить", "actPasteHint", "Вставить скопированный элемент"},
    {"actSelectAll", "actSelectAll", "Выделить все", "actSelectAllHint", "Выделить все"},
    {"actNewModel", "actNewModel", "Новая модель", "actNewModelHint", "Создать новую модель"},
    {"actNewScript", "actNewScript", "Новый сценарий", "actNewScriptHint", "Создать новый сценарий"},
    {"actDelAction", "actDelAction", "Удалить объект", "actDelActionHint", "Удалить выделенные объекты"},
    {"actSettings", "actSettings", "Свойства", "actSettingsHint", "Открыть окно свойств"},
    {"actCloseProject", "actCloseProject", "Закрыть проект", "actCloseProjectHint", "Закрыть открытый проект"},
    {"actExit", "actExit", "Выход", "actExitHint", "Зыход из программы"},
    {"actMakeProject", "actMakeProject", "Собрать проект", "actMakeProjectHint",
     "Собрать проект, получить объектный файл"},
    {"actSettingsProject", "actSettingsProject", "Настройки проекта", "actSettingsProjectHint",
     "Открыть окно настроек проекта"},
    {"actRenameModel", "actRenameModel", "Переименовать модель", "actRenameModelHint", "Переименовать модель"},
    {"actDeleteModel", "actDeleteModel", "Удалить модель", "actDeleteModelHint", "Удалить модель из проекта"},
    {"actRenameScript", "actRenameScript", "Переименовать сценарий", "actRenameScriptHint",
     "Переименовать сценарий из проекта"},
    {"actDeleteScript", "actDeleteScript", "Удалить сценарий", "actDeleteScriptHint", "Удалить сценарий из проекта"},
    {"actSettingsEditor", "actSettingsEditor", "Настройки редактора", "actSettingsEditorHint",
     "Открыть окно настроек редактора"},
    {"actRenameProject", "actRenameProject", "Сохранить проект как", "actRenameProjectHint", "Сохранить проект как"},
    {"actDeletePoint", "actDeletePoint", "Удалить точку", "actDeletePointHint", "Удалить точку перелома"},
    {"actClearLink", "actClearLink", "Очистить связь", "actClearLinkHint", "Очистить выделенную связь"},
    {"actHelp", "actHelp", "Помощь", "actHelpHint", "Открыть файл помощи"},
    {"actAbout", "actAbout", "О программе...", "actAboutHint", "О программе"},
}};

QString FileDialogFilter() {
    return Tr("msScriptDialog", "Сценарий Merovan") + QStringLiteral(" (*.mv)|*.mv|") +
           Tr("msModelDialog", "Модель Merovan") + QStringLiteral(" (*.mmd)|*.mmd");
}

}  // namespace vqz::ide
