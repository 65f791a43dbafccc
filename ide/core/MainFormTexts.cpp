/*
 * Builds main window texts from the message table: a caption with its mnemonic, and the file
 * dialogs' filter.
 */
#include "ide/core/MainFormTexts.h"

#include "qtsupport/QtLanguage.h"

namespace vqz::ide {

QString WithMnemonic(const QString& caption, const char* letter) {
    QString text = caption;
    // Doubling every "&" first keeps the caption's own ones literal: "A&B" with letter "b" becomes
    // "A&&B", then "A&&&B".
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
