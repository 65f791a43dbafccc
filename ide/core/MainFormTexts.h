#pragma once
// The texts of the main window's menus and commands: message keys and their defaults, and the
// filter of the file dialogs.
#include <QString>
#include <array>

namespace vqz::ide {

struct MenuText {
    const char* name;  // object name of the menu
    const char* key;   // in the common section
    const char* def;
};

struct CommandText {
    const char* name;  // object name of the action
    const char* captionKey;
    const char* caption;
    const char* hintKey;
    const char* hint;
};

extern const std::array<MenuText, 7> kMenuTexts;
extern const std::array<CommandText, 31> kCommandTexts;

// "Сценарий Merovan (*.mv)|*.mv|Модель Merovan (*.mmd)|*.mmd" with the texts of the table.
QString FileDialogFilter();

}  // namespace vqz::ide
