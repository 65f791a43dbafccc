#pragma once
// The texts of the main window's menus and commands: message keys and their defaults, and the
// filter of the file dialogs.
#include <QString>
#include <array>

namespace vqz::ide {

// Each caption names the letter that Alt (or the open menu) takes to it, unique within every
// menu the caption stands in; a caption from the message table without that letter has none.
struct MenuText {
    const char* name;  // object name of the menu
    const char* key;   // in the common section
    const char* def;
    const char* mnemonic;
};

struct CommandText {
    const char* name;  // object name of the action
    const char* captionKey;
    const char* caption;
    const char* hintKey;
    const char* hint;
    const char* mnemonic;
};

extern const std::array<MenuText, 7> kMenuTexts;
extern const std::array<CommandText, 31> kCommandTexts;

// The caption with its mnemonic letter marked ("&"): the first occurrence of the letter, of
// either case; an "&" of the caption itself is kept as one.
QString WithMnemonic(const QString& caption, const char* letter);

// "Сценарий Merovan (*.mv)|*.mv|Модель Merovan (*.mmd)|*.mmd" with the texts of the table.
QString FileDialogFilter();

}  // namespace vqz::ide
