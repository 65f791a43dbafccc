#pragma once
// How the main window's texts are shown: a caption with its Alt letter, and the filter of the
// file dialogs.
#include <QString>

namespace vqz::ide {

// The caption with its mnemonic letter marked ("&"): the first occurrence of the letter, of
// either case; an "&" of the caption itself is kept as one, and a caption without the letter
// (one from the message table) has none.
QString WithMnemonic(const QString& caption, const char* letter);

// "Сценарий Merovan (*.mv)|*.mv|Модель Merovan (*.mmd)|*.mmd" with the texts of the table.
QString FileDialogFilter();

}  // namespace vqz::ide
