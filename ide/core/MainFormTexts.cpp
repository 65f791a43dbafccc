#include "ide/core/MainFormTexts.h"

#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

const std::array<MenuText, 7> kMenuTexts{{
    {"mmFile", "File", "Файл", "Ф"},
    {"mmPravka", "Edit", "Правка", "П"},
    {"mmProject", "Project", "Проект", "р"},
    {"mmModel", "Model", "Модель", "М"},
    {"mmScript", "Script", "Сценарий", "С"},
    {"mmTools", "Settings", "Настройки", "Н"},
    {"mmHelp", "Help", "Помощь", "о"},
}};

const std::array<CommandText, 31> kCommandTexts{{
    {"actGenerate", "actGen", "Сгенерировать", "actGenHint", "Сгенерировать сценарий", "г"},
    {"actCompile", "actCompile", "Компилировать", "actCompileHint", "Компилировать скрипт", "м"},
    {"actNewProject", "actNewProject", "Новый проект", "actNewProjectHint", "Создать новый проект", "Н"},
    {"actOpenProject", "actOpenProject", "Открыть проект", "actOpenProjectHint", "Открыть существующий проект", "О"},
    {"actSave", "actSave", "Сохранить", "actSaveHint", "Сохранить текущий файл", "С"},
    {"actSaveAll", "actSaveAll", "Сохранить все", "actSaveAllHint", "Сохранить все файлы", "е"},
    {"actAddFile", "actAddFile", "Добавить", "actAddFileHint", "Добавить файл в проект", "Д"},
    {"actUndo", "actUndo", "Отменить", "actUndoHint", "Отменить предыдущее действие", "О"},
    {"actRedo", "actRedo", "Повторить", "actRedoHint", "Повторить отмененное действие", "р"},
    {"actCut", "actCut", "Вырезать", "actCutHint", "Вырезать выделение", "В"},
    {"actCopy", "actCopy", "Копировать", "actCopyHint", "Копировать выделение", "К"},
    {"actPaste", "actPaste", "Вставить", "actPasteHint", "Вставить скопированный элемент", "т"},
    {"actSelectAll", "actSelectAll", "Выделить все", "actSelectAllHint", "Выделить все", "д"},
    {"actNewModel", "actNewModel", "Новая модель", "actNewModelHint", "Создать новую модель", "м"},
    {"actNewScript", "actNewScript", "Новый сценарий", "actNewScriptHint", "Создать новый сценарий", "ц"},
    {"actDelAction", "actDelAction", "Удалить объект", "actDelActionHint", "Удалить выделенные объекты", "У"},
    {"actSettings", "actSettings", "Свойства", "actSettingsHint", "Открыть окно свойств", "С"},
    {"actCloseProject", "actCloseProject", "Закрыть проект", "actCloseProjectHint", "Закрыть открытый проект", "З"},
    {"actExit", "actExit", "Выход", "actExitHint", "Зыход из программы", "В"},
    {"actMakeProject", "actMakeProject", "Собрать проект", "actMakeProjectHint",
     "Собрать проект, получить объектный файл", "С"},
    {"actSettingsProject", "actSettingsProject", "Настройки проекта", "actSettingsProjectHint",
     "Открыть окно настроек проекта", "Н"},
    {"actRenameModel", "actRenameModel", "Переименовать модель", "actRenameModelHint", "Переименовать модель", "П"},
    {"actDeleteModel", "actDeleteModel", "Удалить модель", "actDeleteModelHint", "Удалить модель из проекта", "У"},
    {"actRenameScript", "actRenameScript", "Переименовать сценарий", "actRenameScriptHint",
     "Переименовать сценарий из проекта", "П"},
    {"actDeleteScript", "actDeleteScript", "Удалить сценарий", "actDeleteScriptHint", "Удалить сценарий из проекта", "У"},
    {"actSettingsEditor", "actSettingsEditor", "Настройки редактора", "actSettingsEditorHint",
     "Открыть окно настроек редактора", "Н"},
    {"actRenameProject", "actRenameProject", "Сохранить проект как", "actRenameProjectHint", "Сохранить проект как", "к"},
    {"actDeletePoint", "actDeletePoint", "Удалить точку", "actDeletePointHint", "Удалить точку перелома", "У"},
    {"actClearLink", "actClearLink", "Очистить связь", "actClearLinkHint", "Очистить выделенную связь", "О"},
    {"actHelp", "actHelp", "Помощь", "actHelpHint", "Открыть файл помощи", "П"},
    {"actAbout", "actAbout", "О программе...", "actAboutHint", "О программе", "О"},
}};

QString WithMnemonic(const QString& caption, const char* letter) {
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const qsizetype at = text.indexOf(QString::fromUtf8(letter), 0, Qt::CaseInsensitive);
    if (at >= 0) text.insert(at, QLatin1Char('&'));
    return text;
}

QString FileDialogFilter() {
    return Tr("msScriptDialog", "Сценарий Merovan") + QStringLiteral(" (*.mv)|*.mv|") +
           Tr("msModelDialog", "Модель Merovan") + QStringLiteral(" (*.mmd)|*.mmd");
}

}  // namespace vqz::ide
